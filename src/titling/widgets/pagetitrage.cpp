/*
 * Builds the title page's controls and ties them to a PageTitrageState that holds the values. Bind
 * shows the state's current source list, prefix, options, current title and failure text, then
 * keeps them in step through the state's change signals. Each user action goes through guarded to
 * a state setter, followed by Com_CommandeChange. The "..." button calls OpenDialog2, which by
 * default is chooseSource's menu of file, address, server and bus players. titling_ stays null
 * until Bind, so Bind must come before any user action or Show call.
 */
#include "titling/widgets/pagetitrage.h"

#include "core/apperror.h"
#include "core/captions.h"
#include "core/cp1252.h"
#include "titling/mpristitlesource.h"
#include "titling/pagetitragestate.h"
#include "titling/titlesourceaddress.h"
#include "titling/widgets/file_filters.h"
#include "ui/widgets/caption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// The port page's error colour (its link alert).
const QColor kErrorColour(176, 0, 0);

// Every visible text here is kept as Windows-1252 bytes and converted only when handed to a
// widget.
QString ui(const QByteArray& cp1252Text) {
    return cp1252::toUnicode(cp1252Text);
}

QCheckBox* caseOption(const char* name, const QByteArray& text, const QByteArray& tip) {
    auto* option = new QCheckBox(ui(text));
    option->setObjectName(name);
    option->setToolTip(ui(tip));
    return option;
}

// Plain text format, so a caption or title containing "<" is shown literally and never read as
// rich text.
QLabel* caption(const char* name, const QByteArray& text) {
    auto* label = new QLabel(ui(text));
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// qobject_cast gives null when the parent is not a PageTitrage; the dialog then starts from an
// empty current path.
std::optional<QByteArray> TitleSourceDialog(QWidget* parent) {
    // Opened from the page: it starts in the folder of the title file selected there.
    const auto* page = qobject_cast<PageTitrage*>(parent);
    // encodeName turns the shown name back into file-system bytes, the form the dialog's start
    // folder is computed from.
    const QByteArray current = page ? QFile::encodeName(page->Titrage_Source->currentText()) : QByteArray();
    return ChooseFile(parent, "S\xE9lection du fichier de titrage Ondaline",
                      {{"Fichiers texte", "*.txt"}, {"Tous les fichiers", "*.*"}}, "txt", dialogStartFolder(current));
}

PageTitrage::PageTitrage(QWidget* parent)
    : PanelPage(parent), OpenDialog2([this](QWidget* owner) { return chooseSource(owner); }) {
    setObjectName("PageTitrage");
    CreateControls();
}

void PageTitrage::CreateControls() {
    Titrage_Source_Label = caption("Titrage_Source_Label", "Source de titrage :");
    Titrage_Source = new QComboBox;
    Titrage_Source->setObjectName("Titrage_Source");
    Titrage_Source->setEditable(false);
    Titrage_Source_Source = new QPushButton("...");
    Titrage_Source_Source->setObjectName("Titrage_Source_Source");
    Titrage_Source_Source->setFlat(true);
    QFont bold = Titrage_Source_Source->font();
    bold.setBold(true);
    Titrage_Source_Source->setFont(bold);

    // Empty and hidden until showSourceFailure receives a non-empty text.
    Titrage_Source_Failure = caption("Titrage_Source_Failure", {});
    Titrage_Source_Failure->setWordWrap(true);
    QPalette red = Titrage_Source_Failure->palette();
    red.setColor(QPalette::WindowText, kErrorColour);
    Titrage_Source_Failure->setPalette(red);
    Titrage_Source_Failure->hide();

    Titrage_Option1 = caseOption("Titrage_Option1", "Tout en majuscules", "Convertit le titrage en majuscules");
    Titrage_Option2 = caseOption("Titrage_Option2", "Sans accents",
                                 "Convertit les caract\xE8res accentu\xE9s en leur correspondance sans accent");
    Titrage_Option3 = caseOption("Titrage_Option3", "Retirer les caract\xE8res non standards",
                                 "Convertit les caract\xE8res non standards en _");
    Titrage_Option4 = caseOption("Titrage_Option4", "Tronquer \xE0 64 caract\xE8res",
                                 "Activez cette option pour \xE9viter que le RDS n'ignore les titres longs");

    // The literal is split after the escape because the next letter is a hex digit and would
    // otherwise be taken into the escape.
    const QByteArray prefixTip = "Texte envoy\xE9 en d\xE9"
                                 "but de chaque titre";
    // Split for the same reason: the letter after the escape is a hex digit.
    Titrage_Prefixe_Label = caption("Titrage_Prefixe_Label", "Pr\xE9"
                                                             "fixe de titrage :");
    Titrage_Prefixe_Label->setToolTip(ui(prefixTip));
    Titrage_Prefixe = new QLineEdit;
    Titrage_Prefixe->setObjectName("Titrage_Prefixe");
    Titrage_Prefixe->setToolTip(ui(prefixTip));
    QPalette blue = Titrage_Prefixe->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    Titrage_Prefixe->setPalette(blue);

    Titre_Courant_Label = caption("Titre_Courant_Label", "Titre courant :");
    Titre_Courant = caption("Titre_Courant", {});
    Titre_Courant->setWordWrap(true);
    QFont small = Titre_Courant->font();
    small.setPixelSize(11);
    Titre_Courant->setFont(small);
    // Room for exactly two lines of the 11-pixel font plus 2 pixels, so a wrapping title never
    // makes the grid grow; anything past two lines is cut off.
    Titre_Courant->setFixedHeight(2 * QFontMetrics(small).lineSpacing() + 2);
    Titre_Courant->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Placeholder until Bind shows the state's real title.
    ShowCurrentTitle({captions::Undefined, LabelStyle::Italic});

    auto* grid = new QGridLayout(panel());
    grid->addWidget(Titrage_Source_Label, 0, 0, 1, 2);
    grid->addWidget(Titrage_Source, 1, 0);
    grid->addWidget(Titrage_Source_Source, 1, 1);
    grid->addWidget(Titrage_Source_Failure, 2, 0, 1, 2);
    grid->addWidget(Titrage_Option1, 3, 0, 1, 2);
    grid->addWidget(Titrage_Option2, 4, 0, 1, 2);
    grid->addWidget(Titrage_Option3, 5, 0, 1, 2);
    grid->addWidget(Titrage_Option4, 6, 0, 1, 2);
    grid->addWidget(Titrage_Prefixe_Label, 7, 0, 1, 2);
    grid->addWidget(Titrage_Prefixe, 8, 0, 1, 2);
    grid->addWidget(Titre_Courant_Label, 9, 0, 1, 2);
    grid->addWidget(Titre_Courant, 10, 0, 1, 2);
    // Only column 0 stretches, so the combo box takes the spare width and the "..." button keeps
    // its own size.
    grid->setColumnStretch(0, 1);
    // Empty stretching row below the last control keeps every row packed at the top.
    grid->setRowStretch(11, 1);
}

// Current values are shown before the signals are connected. titling_ must be set first because
// ShowSources reads it. The connections are never undone, so a second Bind would connect every
// signal twice.
void PageTitrage::Bind(PageTitrageState& titling) {
    titling_ = &titling;
    ShowSources();
    ShowPrefix(titling.Prefixe());
    ShowOptions(titling.Options());
    ShowCurrentTitle(titling.CurrentTitle());
    connect(&titling, &PageTitrageState::sourcesChanged, this, &PageTitrage::ShowSources);
    connect(&titling, &PageTitrageState::prefixChanged, this, &PageTitrage::ShowPrefix);
    connect(&titling, &PageTitrageState::optionsChanged, this, &PageTitrage::ShowOptions);
    connect(&titling, &PageTitrageState::currentTitleChanged, this, &PageTitrage::ShowCurrentTitle);
    showSourceFailure(titling.sourceFailure());
    connect(&titling, &PageTitrageState::sourceFailureChanged, this, &PageTitrage::showSourceFailure);

    // activated: the user's choices only, the choice of the entry already selected included.
    connect(Titrage_Source, &QComboBox::activated, this, [this](int index) {
        guarded([&] {
            // The selection is stored before the settings handler runs, so the handler sees the
            // new source.
            titling_->SelectSource(index);
            titling_->Com_CommandeChange();
        });
    });
    connect(Titrage_Source_Source, &QPushButton::clicked, this,
            [this] { guarded([this] { Titrage_Source_SourceClick(); }); });
    connect(Titrage_Prefixe, &QLineEdit::textEdited, this, [this](const QString& text) {
        guarded([&] {
            // textEdited fires only for user edits, not for ShowPrefix's setText, so the state's
            // echo of this change cannot loop back here.
            titling_->setPrefix(cp1252::fromUnicode(text));
            titling_->Com_CommandeChange();
        });
    });
    for (QCheckBox* option : {Titrage_Option1, Titrage_Option2, Titrage_Option3, Titrage_Option4})
        connect(option, &QCheckBox::clicked, this, [this] { guarded([this] { OptionClick(); }); });
}

// A cancelled dialog gives -1, which clears the selection. Otherwise the returned path is added
// and selected using the index AddSource returns.
void PageTitrage::Titrage_Source_SourceClick() {
    if (const std::optional<QByteArray> path = OpenDialog2(this))
        titling_->SelectSource(titling_->AddSource(*path));
    else
        titling_->SelectSource(-1);
    titling_->Com_CommandeChange();
}

// All four boxes are read at each click, in the order ShowOptions maps them to Majuscules,
// Accents, Nettoyer and Tronquer.
void PageTitrage::OptionClick() {
    titling_->setOptions({Titrage_Option1->isChecked(), Titrage_Option2->isChecked(), Titrage_Option3->isChecked(),
                          Titrage_Option4->isChecked()});
    titling_->Com_CommandeChange();
}

void PageTitrage::ShowSources() {
    // Blocks the combo box's signals while it is cleared and refilled, so the rebuild does not
    // report index changes.
    const QSignalBlocker blocker(Titrage_Source);
    Titrage_Source->clear();
    // Stays -1 when the state's source is not in the list, so the combo box then shows no
    // selection.
    int chosen = -1;
    for (const QByteArray& path : titling_->Sources()) {
        // count() before addItem is the index the new item will get. If the same path appears
        // twice, the last match wins.
        if (path == titling_->Source()) chosen = Titrage_Source->count();
        // An address is listed without its password; its bytes are ASCII, a path's are the file system's.
        Titrage_Source->addItem(QFile::decodeName(shownAddress(path)));
    }
    Titrage_Source->setCurrentIndex(chosen);
}

// Example: the user types a letter, the state stores its bytes and sends them back; the bytes
// match the field, so setText is skipped and the cursor stays put.
void PageTitrage::ShowPrefix(const QByteArray& prefix) {
    if (cp1252::fromUnicode(Titrage_Prefixe->text()) != prefix) Titrage_Prefixe->setText(ui(prefix));
}

void PageTitrage::ShowOptions(const TitlingOptions& options) {
    Titrage_Option1->setChecked(options.Majuscules);
    Titrage_Option2->setChecked(options.Accents);
    Titrage_Option3->setChecked(options.Nettoyer);
    Titrage_Option4->setChecked(options.Tronquer);
}

// Always italic; bold only for BoldItalic. Any other style gives plain italic.
void PageTitrage::ShowCurrentTitle(const StyledCaption& title) {
    QFont font = Titre_Courant->font();
    font.setItalic(true);
    font.setBold(title.style == LabelStyle::BoldItalic);
    Titre_Courant->setFont(font);
    SetCaption(Titre_Courant, title.caption);
}

// An empty failure text hides the label, freeing its grid row.
void PageTitrage::showSourceFailure(const QByteArray& failure) {
    Titrage_Source_Failure->setText(ui(failure));
    Titrage_Source_Failure->setVisible(!failure.isEmpty());
}

std::optional<QByteArray> PageTitrage::chooseSource(QWidget* parent) {
    // Menu order: the three source kinds, a separator, then one entry per player on the bus
    // carrying its bus name in its data.
    QMenu menu(parent);
    const QAction* file = menu.addAction(ui("Fichier de titrage..."));
    const QAction* address = menu.addAction(ui("Adresse HTTP ou HTTPS (texte ou JSON)..."));
    const QAction* icecast = menu.addAction(ui("Serveur Icecast..."));
    menu.addSeparator();
    QList<QByteArray> players = MprisTitleSource::playersOnBus();
    for (const QByteArray& player : players)
        menu.addAction(ui("Lecteur " + mprisBusName(player)))->setData(player);
    // The disabled entry only explains the empty list. It cannot be chosen, so it never reaches
    // the data read below.
    if (players.isEmpty()) menu.addAction(ui("Aucun lecteur MPRIS sur le bus"))->setEnabled(false);
    // exec blocks until the menu closes and pops up under the button's bottom-left corner; a null
    // result means the menu closed with no choice.
    const QAction* chosen = menu.exec(Titrage_Source_Source->mapToGlobal(Titrage_Source_Source->rect().bottomLeft()));
    // Only this branch can give nullopt for a cancel, which makes Titrage_Source_SourceClick clear
    // the selection.
    if (chosen == file) return TitleSourceDialog(parent);
    // A menu closed or an address not given keeps the source: only the file dialog's cancel clears it.
    const std::optional<QByteArray> kept =
        titling_->Source().isEmpty() ? std::nullopt : std::optional<QByteArray>(titling_->Source());
    if (!chosen) return kept;
    if (chosen == address || chosen == icecast) {
        const std::optional<QByteArray> given = askAddress(parent, chosen == icecast);
        return given ? given : kept;
    }
    // Only player entries remain here, and each returns the bytes stored as its data.
    return chosen->data().toByteArray();
}

// Asks for the address, then for the field path (or the mount point) and the interval, each proposed with
// its current value.
std::optional<QByteArray> PageTitrage::askAddress(QWidget* parent, bool icecast) {
    // A copy of the current reading settings. Its field or mount point and its interval are
    // offered as defaults, and it is written back only when all three questions are answered.
    NowPlayingSettings reading = titling_->NowPlaying();
    bool ok = false;
    const QString address = QInputDialog::getText(parent, ui("Source de titrage"),
                                                  ui(icecast ? "Adresse du serveur Icecast (http://h\xF4te:8000) :"
                                                             : "Adresse du titre en cours (http:// ou https://) :"),
                                                  QLineEdit::Normal, {}, &ok)
                                .trimmed();
    // Cancelling, or giving an address that titleSourceKind does not class as Http, stops at once
    // and leaves the settings untouched.
    if (!ok || titleSourceKind(address.toUtf8()) != TitleSourceKind::Http) return std::nullopt;
    const QString second = QInputDialog::getText(
        parent, ui("Source de titrage"),
        ui(icecast ? "Point de montage (/live) :" : "Champ JSON (vide pour une r\xE9ponse texte) :"), QLineEdit::Normal,
        ui(icecast ? reading.mount : reading.field), &ok);
    if (!ok) return std::nullopt;
    // The interval is limited to 1 to 300 seconds in steps of 1.
    const int interval = QInputDialog::getInt(parent, ui("Source de titrage"), ui("Intervalle (secondes) :"),
                                              reading.intervalSeconds, 1, 300, 1, &ok);
    if (!ok) return std::nullopt;
    reading.intervalSeconds = interval;
    (icecast ? reading.mount : reading.field) = cp1252::fromUnicode(second.trimmed());
    (icecast ? reading.field : reading.mount).clear();
    // The settings reach the state before the address is returned, so the source selected next is
    // read with them.
    titling_->setNowPlaying(reading);
    return address.toUtf8();
}
