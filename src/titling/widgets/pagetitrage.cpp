#include "titling/widgets/pagetitrage.h"

#include "core/apperror.h"
#include "core/captions.h"
#include "core/cp1252.h"
#include "titling/pagetitragestate.h"
#include "titling/widgets/file_filters.h"
#include "ui/widgets/caption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString ui(const QByteArray& cp1252Text) {
    return cp1252::toUnicode(cp1252Text);
}

QCheckBox* caseOption(const char* nom, const QByteArray& texte, const QByteArray& bulle) {
    auto* option = new QCheckBox(ui(texte));
    option->setObjectName(nom);
    option->setToolTip(ui(bulle));
    return option;
}

QLabel* libelle(const char* nom, const QByteArray& texte) {
    auto* label = new QLabel(ui(texte));
    label->setObjectName(nom);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

std::optional<QByteArray> DialogueSourceTitrage(QWidget* parent) {
    return ChoisirFichier(parent, "S\xE9lection du fichier de titrage Ondaline",
                          {{"Fichiers texte", "*.txt"}, {"Tous les fichiers", "*.*"}}, "txt");
}

PageTitrage::PageTitrage(QWidget* parent) : PagePanneau(parent), OpenDialog2(DialogueSourceTitrage) {
    setObjectName("PageTitrage");
    CreerControles();
}

void PageTitrage::CreerControles() {
    Titrage_Source_Label = libelle("Titrage_Source_Label", "Source de titrage :");
    Titrage_Source = new QComboBox;
    Titrage_Source->setObjectName("Titrage_Source");
    Titrage_Source->setEditable(false);
    Titrage_Source_Source = new QPushButton("...");
    Titrage_Source_Source->setObjectName("Titrage_Source_Source");
    Titrage_Source_Source->setFlat(true);
    QFont gras = Titrage_Source_Source->font();
    gras.setBold(true);
    Titrage_Source_Source->setFont(gras);

    Titrage_Option1 = caseOption("Titrage_Option1", "Tout en majuscules", "Convertit le titrage en majuscules");
    Titrage_Option2 = caseOption("Titrage_Option2", "Sans accents",
                                 "Convertit les caract\xE8res accentu\xE9s en leur correspondance sans accent");
    Titrage_Option3 = caseOption("Titrage_Option3", "Retirer les caract\xE8res non standards",
                                 "Convertit les caract\xE8res non standards en _");
    Titrage_Option4 = caseOption("Titrage_Option4", "Tronquer \xE0 64 caract\xE8res",
                                 "Activez cette option pour \xE9viter que le RDS n'ignore les titres longs");

    const QByteArray bullePrefixe = "Texte envoy\xE9 en d\xE9"
                                    "but de chaque titre";
    Titrage_Prefixe_Label = libelle("Titrage_Prefixe_Label", "Pr\xE9"
                                                             "fixe de titrage :");
    Titrage_Prefixe_Label->setToolTip(ui(bullePrefixe));
    Titrage_Prefixe = new QLineEdit;
    Titrage_Prefixe->setObjectName("Titrage_Prefixe");
    Titrage_Prefixe->setToolTip(ui(bullePrefixe));
    QPalette bleu = Titrage_Prefixe->palette();
    bleu.setColor(QPalette::Text, Qt::blue);
    Titrage_Prefixe->setPalette(bleu);

    Titre_Courant_Label = libelle("Titre_Courant_Label", "Titre courant :");
    Titre_Courant = libelle("Titre_Courant", {});
    Titre_Courant->setWordWrap(true);
    QFont petite = Titre_Courant->font();
    petite.setPixelSize(11);
    Titre_Courant->setFont(petite);
    Titre_Courant->setFixedHeight(2 * QFontMetrics(petite).lineSpacing() + 2);
    Titre_Courant->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MontrerTitreCourant({captions::Undefined, LabelStyle::Italic});

    auto* grille = new QGridLayout(panneau());
    grille->addWidget(Titrage_Source_Label, 0, 0, 1, 2);
    grille->addWidget(Titrage_Source, 1, 0);
    grille->addWidget(Titrage_Source_Source, 1, 1);
    grille->addWidget(Titrage_Option1, 2, 0, 1, 2);
    grille->addWidget(Titrage_Option2, 3, 0, 1, 2);
    grille->addWidget(Titrage_Option3, 4, 0, 1, 2);
    grille->addWidget(Titrage_Option4, 5, 0, 1, 2);
    grille->addWidget(Titrage_Prefixe_Label, 6, 0, 1, 2);
    grille->addWidget(Titrage_Prefixe, 7, 0, 1, 2);
    grille->addWidget(Titre_Courant_Label, 8, 0, 1, 2);
    grille->addWidget(Titre_Courant, 9, 0, 1, 2);
    grille->setColumnStretch(0, 1);
    grille->setRowStretch(10, 1);
}

void PageTitrage::Lier(TTitrage& titrage) {
    titrage_ = &titrage;
    MontrerSources();
    MontrerPrefixe(titrage.Prefixe());
    MontrerOptions(titrage.Options());
    MontrerTitreCourant(titrage.TitreCourant());
    connect(&titrage, &TTitrage::sourcesChanged, this, &PageTitrage::MontrerSources);
    connect(&titrage, &TTitrage::prefixeChanged, this, &PageTitrage::MontrerPrefixe);
    connect(&titrage, &TTitrage::optionsChanged, this, &PageTitrage::MontrerOptions);
    connect(&titrage, &TTitrage::titreCourantChanged, this, &PageTitrage::MontrerTitreCourant);

    // activated: the user's choices only, the choice of the entry already selected included.
    connect(Titrage_Source, &QComboBox::activated, this, [this](int index) {
        guarded([&] {
            titrage_->SelectionnerSource(index);
            titrage_->Com_CommandeChange();
        });
    });
    connect(Titrage_Source_Source, &QPushButton::clicked, this,
            [this] { guarded([this] { Titrage_Source_SourceClick(); }); });
    connect(Titrage_Prefixe, &QLineEdit::textEdited, this, [this](const QString& texte) {
        guarded([&] {
            titrage_->setPrefixe(cp1252::fromUnicode(texte));
            titrage_->Com_CommandeChange();
        });
    });
    for (QCheckBox* option : {Titrage_Option1, Titrage_Option2, Titrage_Option3, Titrage_Option4})
        connect(option, &QCheckBox::clicked, this, [this] { guarded([this] { OptionClick(); }); });
}

void PageTitrage::Titrage_Source_SourceClick() {
    if (const std::optional<QByteArray> chemin = OpenDialog2(this))
        titrage_->SelectionnerSource(titrage_->AjouterSource(*chemin));
    else
        titrage_->SelectionnerSource(-1);
    titrage_->Com_CommandeChange();
}

void PageTitrage::OptionClick() {
    titrage_->setOptions({Titrage_Option1->isChecked(), Titrage_Option2->isChecked(), Titrage_Option3->isChecked(),
                          Titrage_Option4->isChecked()});
    titrage_->Com_CommandeChange();
}

void PageTitrage::MontrerSources() {
    const QSignalBlocker bloque(Titrage_Source);
    Titrage_Source->clear();
    int choisie = -1;
    for (const QByteArray& chemin : titrage_->Sources()) {
        if (chemin == titrage_->Source()) choisie = Titrage_Source->count();
        Titrage_Source->addItem(QFile::decodeName(chemin));
    }
    Titrage_Source->setCurrentIndex(choisie);
}

void PageTitrage::MontrerPrefixe(const QByteArray& prefixe) {
    if (cp1252::fromUnicode(Titrage_Prefixe->text()) != prefixe) Titrage_Prefixe->setText(ui(prefixe));
}

void PageTitrage::MontrerOptions(const OptionsTitrage& options) {
    Titrage_Option1->setChecked(options.Majuscules);
    Titrage_Option2->setChecked(options.Accents);
    Titrage_Option3->setChecked(options.Nettoyer);
    Titrage_Option4->setChecked(options.Tronquer);
}

void PageTitrage::MontrerTitreCourant(const Libelle& titre) {
    QFont police = Titre_Courant->font();
    police.setItalic(true);
    police.setBold(titre.style == LabelStyle::BoldItalic);
    Titre_Courant->setFont(police);
    DefinirLegende(Titre_Courant, titre.caption);
}
