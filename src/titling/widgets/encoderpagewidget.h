#pragma once
// The "Encodeur" page: the encoder profile's fields, the list of presets and the live view of the exact
// bytes the current title produces (text and hexadecimal). It only binds its controls to EncoderPage.

#include "ui/widgets/panelpage.h"

class EncoderPage;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class EncoderPageWidget : public PanelPage {
    Q_OBJECT
public:
    explicit EncoderPageWidget(QWidget* parent = nullptr);
    // page must outlive the widget.
    void bind(EncoderPage& page);

    QComboBox* presets;
    QComboBox* characterSet;
    QComboBox* lineEnd;
    QLineEdit* radioTextCommand;
    QLineEdit* rtPlusCommand;
    QLineEdit* rtPlusSeparator;
    QComboBox* rtPlusOrder;
    QPlainTextEdit* wireView;
    QLabel* withheld;

private:
    void createControls();
    void layOut();
    void display();
    void edited();

    EncoderPage* page_ = nullptr;
    bool showing_ = false;
};
