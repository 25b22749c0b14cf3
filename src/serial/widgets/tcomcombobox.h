#pragma once
// TComComboBox: a list-only drop-down that shows one port setting's text forms and binds to the setting
// list's behaviour (ComSettingList). Only the user's choice (activated) reaches ComSettingList::Choose; a
// selection made by the program is shown without any notification.

#include "serial/comsettinglist.h"

#include <QComboBox>

#include <memory>

class TComComboBox : public QComboBox {
    Q_OBJECT

public:
    // liste: the behaviour to show, which must outlive the control; null gives the control its own.
    explicit TComComboBox(ComSettingList* liste = nullptr, QWidget* parent = nullptr);
    ~TComComboBox() override;

    ComSettingList& Liste() const { return *liste_; }

    // Shortcuts to the behaviour, under the control's own property names.
    QByteArray Text() const { return liste_->Text(); }
    void SetText(const QByteArray& text) { liste_->SetText(text); }
    TComProperty ComProperty() const { return liste_->ComProperty(); }
    void SetComProperty(TComProperty property) { liste_->SetComProperty(property); }
    TCustomComPort* ComPort() const { return liste_->ComPort(); }
    void SetComPort(TCustomComPort* port) { liste_->SetComPort(port); }

private:
    void showItems();
    void showIndex(int index);

    std::unique_ptr<ComSettingList> propre_;
    ComSettingList* liste_;
};
