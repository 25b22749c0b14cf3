#include "serial/widgets/tcomcombobox.h"

#include "core/apperror.h"
#include "core/cp1252.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>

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
    for (int i = 0; i < list_->Items().size(); ++i)
        addItem(cp1252::toUnicode(list_->Caption(i)));
    // The open list shows every caption whole, wider than the box when it must: the adapters' labels are long.
    view()->setTextElideMode(Qt::ElideNone);
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth() +
                            style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    showIndex(list_->ItemIndex());
}

void TComComboBox::showIndex(int index) {
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
    if (!lineEdit()) return;
    // A caption longer than the box shows its start (maker and model); the whole caption is its tooltip.
    lineEdit()->setCursorPosition(0);
    lineEdit()->setToolTip(currentText());
}

void TComComboBox::AcceptTypedEntries(std::function<void(const QByteArray&)> typed) {
    typed_ = std::move(typed);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The box completes nothing by itself: a partial path must not turn into an entry's caption.
    setCompleter(nullptr);
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { guarded([this] { confirmTyped(); }); });
    showIndex(list_->ItemIndex());
}

void TComComboBox::confirmTyped() {
    const QString text = currentText().trimmed();
    if (text.isEmpty() || findText(text, Qt::MatchFixedString) >= 0) return; // an entry: the box chose it
    if (typed_) typed_(cp1252::fromUnicode(text));
}
