#include "ui/widgets/apropos.h"

#include "core/cp1252.h"
#include "core/programstate.h"
#include "ui/apropos_texts.h"
#include "ui/widgets/window_colour.h"
#include "ui/widgets/program_images.h"
#include "ui/widgets/tmarkuplabel.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr quint32 couleurFenetreStockee = 4227327; // the window colour, blue-green-red

TMarkupLabel* etiquette(QWidget* parent, const char* nom) {
    auto* label = new TMarkupLabel(parent);
    label->setObjectName(nom);
    label->SetBackColor(couleurFenetreStockee);
    label->SetMarges({5, 5, 5});
    return label;
}

} // namespace

APropos::APropos(const ProgramState& state, QWidget* parent) : PagePanneau(parent) {
    setObjectName("APropos");
    Groupe_Synchronisation = new QGroupBox(QString::fromUtf8("Synchronisation avec Ondaline"), panneau());
    Groupe_Synchronisation->setObjectName("Groupe_Synchronisation");
    Groupe_Synchronisation->setFixedHeight(164);
    auto* panel8 = new QWidget(Groupe_Synchronisation);
    panel8->setObjectName("Panel8");
    panel8->setFixedWidth(26);
    Synchronisation_Bouton = new QToolButton(panel8);
    Synchronisation_Bouton->setObjectName("Synchronisation_Bouton");
    Synchronisation_Bouton->setAutoRaise(true);
    Synchronisation_Bouton->setFixedSize(19, 18);
    Synchronisation_Bouton->setIcon(QIcon(QPixmap::fromImage(ImageCopier())));
    Synchronisation_Bouton->setToolTip(QString::fromUtf8("Copier le contenu dans le presse-papiers"));
    Synchronisation_Label = etiquette(Groupe_Synchronisation, "Synchronisation_Label");
    auto* groupe = new QHBoxLayout(Groupe_Synchronisation);
    groupe->setContentsMargins(2, 2, 2, 2);
    groupe->addWidget(panel8);
    groupe->addWidget(Synchronisation_Label, 1);

    Label_Mail = etiquette(panneau(), "Label_Mail");
    Label_Mail->setFixedHeight(40);
    Label_Mail->setCursor(Qt::PointingHandCursor);

    Label_Site = new QLabel(cp1252::toUnicode(apropos::LegendeSite()), panneau());
    Label_Site->setObjectName("Label_Site");
    Label_Site->setCursor(Qt::PointingHandCursor);
    Label_Site->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont site("Tahoma");
    site.setPixelSize(11);
    site.setBold(true);
    Label_Site->setFont(site);
    QPalette bleu = Label_Site->palette();
    bleu.setColor(QPalette::WindowText, Qt::blue);
    Label_Site->setPalette(bleu);
    Label_Site->setFixedHeight(17);

    auto* page = new QVBoxLayout(panneau());
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(Groupe_Synchronisation);
    page->addWidget(Label_Mail);
    page->addStretch(1);
    page->addWidget(Label_Site);

    OuvrirAdresse = [](const QUrl& adresse) { QDesktopServices::openUrl(adresse); };
    Informer = [this, &state](const QString& texte) {
        QMessageBox::information(this, cp1252::toUnicode(state.TitreApplication), texte, QMessageBox::Ok);
    };
    connect(Synchronisation_Bouton, &QToolButton::clicked, this, [this] { Synchronisation_BoutonClick(); });
    connect(Label_Mail, &TMarkupLabel::OnClick, this, [this] { Label_MailClick(); });
    Label_Site->installEventFilter(this);
}

void APropos::Remplir(const QByteArray& face, int hauteurPixels, const QByteArray& executable,
                      const QByteArray& titre) {
    executable_ = executable;
    titre_ = titre;
    const int taille = apropos::TaillePoints(hauteurPixels);
    // The markup is Windows-1252; the path shows as near as that allows.
    const QByteArray chemin = cp1252::fromUnicode(QFile::decodeName(executable));
    Label_Mail->SetText(apropos::TexteMail(face, taille));
    Synchronisation_Label->SetText(apropos::TexteSynchronisation(face, taille - 2, chemin, titre));
}

void APropos::Synchronisation_BoutonClick() {
    QGuiApplication::clipboard()->setText(apropos::TexteCopie(QFile::decodeName(executable_)));
    Informer(QString::fromUtf8("\nLe contenu a été copié dans le presse-papiers."));
}

void APropos::ouvrir(const QByteArray& adresse) {
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    OuvrirAdresse(QUrl(cp1252::toUnicode(adresse)));
    QGuiApplication::restoreOverrideCursor();
}

void APropos::Label_MailClick() {
    ouvrir(apropos::LienMail(titre_));
}

void APropos::Label_SiteClick() {
    ouvrir(apropos::AdresseSite);
}

bool APropos::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == Label_Site && evenement->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton)
        Label_SiteClick();
    return PagePanneau::eventFilter(objet, evenement);
}
