#include "serial/widgets/tcomcombobox.h"

#include "core/apperror.h"
#include "core/cp1252.h"

#include <QSignalBlocker>

TComComboBox::TComComboBox(ComSettingList* list, QWidget* parent) : QComboBox(parent) {
    if (!list) {
        own_ = std::make_unique<ComSettingList>();
        list = own_.get();
    }
    list_ = list;
    setEditable(false);
    showItems();
    connect(list_, &ComSettingList::itemsChanged, this, &TComComboBox::showItems);
    connect(list_, &ComSettingList::itemIndexChanged, this, &TComComboBox::showIndex);
    connect(this, &QComboBox::activated, this, [this](int index) { guarded([&] { list_->Choose(index); }); });
}

TComComboBox::~TComComboBox() = default;

void TComComboBox::showItems() {
    const QSignalBlocker blocker(this);
    clear();
    for (const QByteArray& item : list_->Items())
        addItem(cp1252::toUnicode(item));
    setCurrentIndex(list_->ItemIndex());
}

void TComComboBox::showIndex(int index) {
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
}
