#include "serial/widgets/tcomcombobox.h"

#include "core/apperror.h"
#include "core/cp1252.h"

#include <QSignalBlocker>

TComComboBox::TComComboBox(ComSettingList* liste, QWidget* parent) : QComboBox(parent) {
    if (!liste) {
        propre_ = std::make_unique<ComSettingList>();
        liste = propre_.get();
    }
    liste_ = liste;
    setEditable(false);
    showItems();
    connect(liste_, &ComSettingList::itemsChanged, this, &TComComboBox::showItems);
    connect(liste_, &ComSettingList::itemIndexChanged, this, &TComComboBox::showIndex);
    connect(this, &QComboBox::activated, this, [this](int index) { guarded([&] { liste_->Choose(index); }); });
}

TComComboBox::~TComComboBox() = default;

void TComComboBox::showItems() {
    const QSignalBlocker bloque(this);
    clear();
    for (const QByteArray& item : liste_->Items())
        addItem(cp1252::toUnicode(item));
    setCurrentIndex(liste_->ItemIndex());
}

void TComComboBox::showIndex(int index) {
    const QSignalBlocker bloque(this);
    setCurrentIndex(index);
}
