#include "titling/pageamorcagestate.h"

#include "core/inifile.h"
#include "core/settings_table.h"
#include "serial/sendqueue.h"
#include "serial/tcomport.h"
#include "titling/command_lists.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <exception>

TAmorcage::TAmorcage(TCustomComPort& port, SendQueue& file, QObject* parent)
    : QObject(parent), port_(port), file_(file) {}

void TAmorcage::Commandes_MemoEdit(const QList<QByteArray>& lignes) {
    Commandes_Memo = lignes;
    if (enregistrement_) enregistrement_->Commandes_MemoChange();
}

void TAmorcage::Restaurer(const FichierIni& fichier) {
    Commandes_Memo = settings::read(fichier, settings::BatchCommands);
    emit changed();
}

void TAmorcage::Commandes_EnvoyerClick() {
    // The disabled button already prevents it; a click delivered during the wait must not nest a batch.
    if (!envoyerActif_) return;
    Sablier(true);
    setEnvoyerActif(false);
    const bool connecteAvant = port_.Connected();
    std::exception_ptr erreur;
    try {
        QCoreApplication::processEvents();
        port_.SetConnected(true);
        EnvoyerLignes();
        AttendreFileVide();
    } catch (...) {
        erreur = std::current_exception();
    }
    try {
        port_.SetConnected(connecteAvant);
    } catch (...) {
        if (!erreur) erreur = std::current_exception();
    }
    setEnvoyerActif(true);
    Sablier(false);
    if (erreur) std::rethrow_exception(erreur);
}

void TAmorcage::EnvoyerLignes() {
    for (const QByteArray& commande : CommandesNonVides(Commandes_Memo))
        file_.AjouterEnvoi(commande, AnswerTarget::None);
}

// The queue's timer sends the commands meanwhile. The wait sleeps in the event loop until the queue reports
// it is empty; a quit of the program ends every running event loop, this one included.
void TAmorcage::AttendreFileVide() {
    if (file_.isEmpty()) return;
    QEventLoop attente;
    connect(&file_, &SendQueue::emptied, &attente, &QEventLoop::quit);
    attente.exec();
}

void TAmorcage::setEnvoyerActif(bool actif) {
    envoyerActif_ = actif;
    emit changed();
}
