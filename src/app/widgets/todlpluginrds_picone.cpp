// The main window's tray icon, its menu and the stream name that names the program everywhere.

#include "app/widgets/todlpluginrds.h"

#include "core/cp1252.h"
#include "core/text.h"
#include "core/trace.h"
#include "serial/pageparametragestate.h"
#include "ui/titre_programme.h"
#include "ui/widgets/piconewindow.h"
#include "ui/widgets/stream_images.h"
#include "ui/widgets/program_images.h"
#include "ui/widgets/caption.h"
#include "ui/widgets/pageintitule.h"
#include "ui/widgets/question.h"
#include "ui/widgets/systemtrayarea.h"

#include <QApplication>
#include <QMenu>

namespace {

QIcon iconeApplication() {
    QIcon icone;
    for (const int cote : {16, 24, 32, 48, 64})
        icone.addPixmap(QPixmap::fromImage(IconeProgramme(cote)));
    return icone;
}

// A menu caption shows "&" as typed.
QString legendeMenu(const QByteArray& caption) {
    return cp1252::toUnicode(caption).replace('&', "&&");
}

} // namespace

// PIcone with the window's design values; its icon is in the notification area from here on.
void TODLPluginRDS::PreparerPicone() {
    QApplication::setWindowIcon(iconeApplication());
    ImageListe.Add(ImageQuitter(), imagesflux::Transparent);
    ImageListe.Add(ImageIconePlate(), imagesflux::Transparent);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    MenuItem1 = PopupMenu2->addAction(ImageListe.Icone(0), legendeMenu("Quitter"));
    MenuItem1->setObjectName("MenuItem1");
    connect(MenuItem1, &QAction::triggered, this, [this] { guarded([this] { MenuItem1Click(); }); });
    Confirmer = [this](const QByteArray& question) {
        return QuestionOuiNon(isVisible() ? this : nullptr, cp1252::toUnicode(State.TitreApplication),
                              LegendeAffichee(question).replace('\r', '\n'));
    };

    PIcone.ReduireSiFin = true;
    PIcone.MenuPop = true;
    PIcone.SetImageList(&ImageListe);
    PIcone.SetIntervalAnimation(300);
    zoneSysteme_ = std::make_unique<ZoneSystemTray>(PIcone, ImageListe, PopupMenu2);
    fenetrePicone_ = std::make_unique<FenetrePicone>(*this, PIcone);
    PIcone.Lier(zoneSysteme_.get(), fenetrePicone_.get());
    PIcone.Charger();
}

void TODLPluginRDS::RemplacerZone(ZoneNotification* zone) {
    PIcone.Lier(zone, fenetrePicone_.get());
    PIcone.AjouterIcone();
}

void TODLPluginRDS::MenuItem1Click() {
    if (!Confirmer(QuestionQuitter())) return;
    Tracer("quit confirmed");
    PIcone.ReduireSiFin = false;
    ViderEnregistrementDiffere();
    close();
}

// The stream name: saved with the port settings, drawn into the tray icon, and naming the program in the
// application title, the quit entry, the window caption and the tray tooltip.
void TODLPluginRDS::Options_NomFluxChange() {
    pagePort->Com_PortChange(PortChangeSender::None);
    PIcone.SetNumIconeImageList(1);
    PIcone.SetAnimation(false);
    imagesflux::Retirer(ImageListe);
    const QByteArray nom = texte::trimmed(pageIntitule->NomFlux());
    State.TitreApplication = TitreApplicationFlux(nom);
    MenuItem1->setText(legendeMenu(LegendeQuitter(nom)));
    if (!nom.isEmpty()) {
        PIcone.SetOrdreImageListAffiche(imagesflux::Construire(cp1252::toUnicode(nom), font().family(), ImageListe));
        PIcone.SetAnimation(true);
    }
    setWindowTitle(cp1252::toUnicode(TitreProgramme(false, nom)));
    PIcone.SetHint(cp1252::toUnicode(State.TitreApplication));
}
