/*
 * Builds the encoder page's controls and keeps them in step with an EncoderPage both ways. After
 * bind, each user change to a combo box or line edit runs edited, which reads the whole profile
 * from the controls and hands it to setProfile. The page's changed signal runs display, which
 * writes the profile, the wire view and the withheld text back into the controls. showing_ is set
 * during display so that the index and text changes it makes do not loop back into edited.
 * Choosing a preset applies it and returns the list to its placeholder entry.
 */
#include "titling/widgets/encoderpagewidget.h"

#include "core/apperror.h"
#include "core/cp1252.h"
#include "titling/encoderpage.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QString ui(const QByteArray& cp1252Text) {
    return cp1252::toUnicode(cp1252Text);
}

// Sets the object name and returns the same pointer, so a widget can be created and named in one
// expression.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QComboBox* choices(const char* name, const QList<QByteArray>& texts) {
    auto* box = named(new QComboBox, name);
    for (const QByteArray& text : texts)
        box->addItem(ui(text));
    return box;
}

// Writing only when the text differs keeps the cursor and selection of a box the user is typing in
// whenever display runs during that typing.
void setText(QLineEdit* edit, const QByteArray& text) {
    if (edit->text() != ui(text)) edit->setText(ui(text));
}

} // namespace

EncoderPageWidget::EncoderPageWidget(QWidget* parent) : PanelPage(parent) {
    setObjectName("EncoderPageWidget");
    createControls();
    layOut();
}

void EncoderPageWidget::createControls() {
    presets = named(new QComboBox, "presets");
    // The presets' names are long: the list may be narrower than them, so that the page fits the window.
    presets->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    presets->setMinimumContentsLength(16);
    // The order of each list must match the enumeration values, because edited and display convert
    // between the current index and the enumeration with a plain cast.
    characterSet = choices("characterSet", {characterSetName(CharacterSet::Windows1252),
                                            characterSetName(CharacterSet::Rds), characterSetName(CharacterSet::Utf8)});
    lineEnd = choices("lineEnd", {lineEndName(LineEnd::CrLf), lineEndName(LineEnd::Cr), lineEndName(LineEnd::Lf)});
    radioTextCommand = named(new QLineEdit, "radioTextCommand");
    rtPlusCommand = named(new QLineEdit, "rtPlusCommand");
    rtPlusSeparator = named(new QLineEdit, "rtPlusSeparator");
    rtPlusOrder =
        choices("rtPlusOrder", {rtPlusOrderName(RtPlusOrder::ArtistFirst), rtPlusOrderName(RtPlusOrder::TitleFirst)});
    wireView = named(new QPlainTextEdit, "wireView");
    wireView->setReadOnly(true);
    wireView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    wireView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    withheld = named(new QLabel, "withheld");
    withheld->setWordWrap(true);
}

void EncoderPageWidget::layOut() {
    auto* form = new QFormLayout;
    form->addRow(ui("Pr\xE9r\xE9glage :"), presets);
    form->addRow(ui("Jeu de caract\xE8res :"), characterSet);
    form->addRow(ui("Fin de ligne :"), lineEnd);
    form->addRow(ui("Commande RadioText :"), radioTextCommand);
    form->addRow(ui("Commande RT+ :"), rtPlusCommand);
    form->addRow(ui("S\xE9parateur RT+ :"), rtPlusSeparator);
    form->addRow(ui("Ordre RT+ :"), rtPlusOrder);
    // The form, the caption, the wire view and the withheld note fill panel() from top to bottom,
    // and the view takes any extra height (stretch 1).
    auto* column = new QVBoxLayout(panel());
    column->addLayout(form);
    column->addWidget(new QLabel(ui("Octets envoy\xE9s pour le titre courant (texte, puis hexad\xE9"
                                    "cimal) :")));
    column->addWidget(wireView, 1);
    column->addWidget(withheld);
}

void EncoderPageWidget::bind(EncoderPage& page) {
    page_ = &page;
    // Entry 0 is the placeholder, so preset n of page.presets() sits at index n + 1, which the
    // activated handler undoes with index - 1.
    presets->clear();
    presets->addItem(ui("(choisir un pr\xE9r\xE9glage)"));
    for (const EncoderPreset& preset : page.presets())
        presets->addItem(ui(preset.name));
    // activated comes only from a user choice. Index 0 does nothing, and after a preset is applied
    // the list goes back to the placeholder so the same preset can be chosen again.
    connect(presets, &QComboBox::activated, this, [this](int index) {
        if (index == 0) return;
        guarded([this, index] { page_->applyPreset(index - 1); });
        presets->setCurrentIndex(0);
    });
    for (QComboBox* box : {characterSet, lineEnd, rtPlusOrder})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { edited(); });
    for (QLineEdit* edit : {radioTextCommand, rtPlusCommand, rtPlusSeparator})
        connect(edit, &QLineEdit::textEdited, this, [this] { edited(); });
    connect(&page, &EncoderPage::changed, this, [this] { display(); });
    display();
}

// A field changed by the user: the whole profile is read back from the controls (the lists hold the choices
// in the order of their enumerations).
void EncoderPageWidget::edited() {
    if (showing_ || !page_) return;
    EncoderProfile p;
    p.format.characterSet = static_cast<CharacterSet>(characterSet->currentIndex());
    p.format.lineEnd = static_cast<LineEnd>(lineEnd->currentIndex());
    p.radioTextCommand = cp1252::fromUnicode(radioTextCommand->text());
    p.rtPlusCommand = cp1252::fromUnicode(rtPlusCommand->text());
    p.rtPlusSeparator = cp1252::fromUnicode(rtPlusSeparator->text());
    p.rtPlusOrder = static_cast<RtPlusOrder>(rtPlusOrder->currentIndex());
    guarded([this, &p] { page_->setProfile(p); });
}

void EncoderPageWidget::display() {
    // Requires bind to have set page_.
    const EncoderProfile& p = page_->profile();
    showing_ = true;
    characterSet->setCurrentIndex(int(p.format.characterSet));
    lineEnd->setCurrentIndex(int(p.format.lineEnd));
    setText(radioTextCommand, p.radioTextCommand);
    setText(rtPlusCommand, p.rtPlusCommand);
    setText(rtPlusSeparator, p.rtPlusSeparator);
    rtPlusOrder->setCurrentIndex(int(p.rtPlusOrder));
    QString view;
    // Each wire line is shown as its Windows-1252 text, then its hexadecimal form as Latin-1, then
    // a blank line.
    for (const EncoderPage::WireLine& line : page_->wireLines())
        view += ui(line.text) + '\n' + QString::fromLatin1(line.hex) + "\n\n";
    wireView->setPlainText(view);
    withheld->setText(ui(page_->withheld()));
    showing_ = false;
}
