#pragma once
// TComComboBox: a list-only drop-down that shows one port setting's text forms and binds to the setting
// list's behaviour (ComSettingList). Only the user's choice (activated) reaches ComSettingList::Choose; a
// selection made by the program is shown without any notification.

#include "serial/comsettinglist.h"

#include <QComboBox>

#include <functional>
#include <memory>

class TComComboBox : public QComboBox {
    Q_OBJECT

public:
    // list: the behaviour to show, which must outlive the control; null gives the control its own.
    explicit TComComboBox(ComSettingList* list = nullptr, QWidget* parent = nullptr);
    ~TComComboBox() override;

    ComSettingList& List() const { return *list_; }

    // Makes the box editable: a text typed and confirmed with Enter that is none of the entries' captions
    // goes to typed (Windows-1252); a caption typed in full selects its entry as a choice would.
    void AcceptTypedEntries(std::function<void(const QByteArray&)> typed);

    // Shortcuts to the behaviour, under the control's own property names.
    QByteArray Text() const { return list_->Text(); }
    void SetText(const QByteArray& text) { list_->SetText(text); }
    TComProperty ComProperty() const { return list_->ComProperty(); }
    void SetComProperty(TComProperty property) { list_->SetComProperty(property); }
    TCustomComPort* ComPort() const { return list_->ComPort(); }
    void SetComPort(TCustomComPort* port) { list_->SetComPort(port); }

private:
    void showItems();
    void showIndex(int index);

    void confirmTyped();

    std::unique_ptr<ComSettingList> own_;
    std::function<void(const QByteArray&)> typed_;
    ComSettingList* list_;
};
