#include "serial/exchangejournal.h"

#include "core/cp1252.h"

#include <QFile>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

constexpr qsizetype kEnAttenteMax = 4 << 20; // entries waiting for a file that is not there yet
constexpr qint64 kLectureFinMax = 256 << 10;

QByteArray nomAncien(const QByteArray& chemin, int rang) {
    return chemin + '.' + QByteArray::number(rang);
}

// journal.txt.2 -> .3, .1 -> .2, journal.txt -> .1; the oldest is replaced.
void tourner(const QByteArray& chemin) {
    for (int rang = JournalEchanges::Anciens - 1; rang >= 1; --rang)
        std::rename(nomAncien(chemin, rang).constData(), nomAncien(chemin, rang + 1).constData());
    std::rename(chemin.constData(), nomAncien(chemin, 1).constData());
}

bool ajouterAuFichier(const QByteArray& chemin, QByteArrayView donnees) {
    QFile fichier(QFile::decodeName(chemin));
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    return fichier.write(donnees.data(), donnees.size()) == donnees.size() && fichier.flush();
}

// Whole lines go to the current file while it stays within TailleMax, the rest to fresh ones after turning
// over; a single line longer than that goes alone into a file of its own.
bool ecrire(const QByteArray& chemin, QByteArrayView donnees) {
    while (!donnees.isEmpty()) {
        const qint64 taille = QFile(QFile::decodeName(chemin)).size();
        const qint64 place = JournalEchanges::TailleMax - taille;
        qsizetype part = donnees.size();
        if (part > place) {
            part = donnees.first(std::max<qint64>(0, place)).lastIndexOf('\n') + 1;
            if (part == 0 && taille > 0) {
                tourner(chemin);
                continue;
            }
            if (part == 0) part = donnees.indexOf('\n') + 1;
            if (part == 0) part = donnees.size();
        }
        if (!ajouterAuFichier(chemin, donnees.first(part))) return false;
        donnees = donnees.sliced(part);
    }
    return true;
}

QStringList dernieresLignes(const QByteArray& chemin) {
    QFile fichier(QFile::decodeName(chemin));
    if (!fichier.open(QIODevice::ReadOnly)) return {};
    const qint64 debut = std::max<qint64>(0, fichier.size() - kLectureFinMax);
    fichier.seek(debut);
    QByteArray fin = fichier.readAll();
    if (debut > 0) fin.remove(0, fin.indexOf('\n') + 1); // a cut line is dropped
    QStringList lignes = QString::fromUtf8(fin).split('\n', Qt::SkipEmptyParts);
    if (lignes.size() > JournalEchanges::Visibles)
        lignes.erase(lignes.begin(), lignes.end() - JournalEchanges::Visibles);
    return lignes;
}

} // namespace

// The writer thread: waits for entries, lets them gather for up to a second, writes them.
class EcrivainJournal {
public:
    explicit EcrivainJournal(JournalEchanges& journal) : journal_(journal), thread_([this] { executer(); }) {}
    ~EcrivainJournal() {
        {
            std::lock_guard verrou(mutex_);
            arret_ = true;
        }
        reveil_.notify_all();
        thread_.join();
    }

    void setChemin(const QByteArray& chemin) {
        {
            std::lock_guard verrou(mutex_);
            chemin_ = chemin;
        }
        reveil_.notify_all();
    }

    void ajouter(const QByteArray& ligne) {
        std::lock_guard verrou(mutex_);
        if (interrompu_ || enAttente_.size() > kEnAttenteMax) return;
        const bool premier = enAttente_.isEmpty();
        enAttente_ += ligne;
        if (premier) reveil_.notify_all();
    }

    // Drops what is pending; returns once a write under way has ended.
    void seal() {
        std::unique_lock verrou(mutex_);
        enAttente_.clear();
        fini_.wait(verrou, [this] { return !enCours_; });
    }

    void vider() {
        std::unique_lock verrou(mutex_);
        maintenant_ = true;
        reveil_.notify_all();
        fini_.wait(verrou, [this] { return !maintenant_ && !enCours_; });
    }

private:
    bool aEcrire() const { return !enAttente_.isEmpty() && !chemin_.isEmpty(); }

    void executer() {
        std::unique_lock verrou(mutex_);
        for (;;) {
            reveil_.wait(verrou, [this] { return arret_ || maintenant_ || aEcrire(); });
            if (!arret_ && !maintenant_)
                reveil_.wait_for(verrou, std::chrono::milliseconds(JournalEchanges::IntervalleEcritureMs),
                                 [this] { return arret_ || maintenant_; });
            const QByteArray donnees = chemin_.isEmpty() ? QByteArray() : std::exchange(enAttente_, {});
            const QByteArray chemin = chemin_;
            maintenant_ = false;
            enCours_ = true;
            verrou.unlock();
            const bool echec = !donnees.isEmpty() && !ecrire(chemin, donnees);
            verrou.lock();
            enCours_ = false;
            if (echec) interrompre(chemin);
            fini_.notify_all();
            if (arret_) return;
        }
    }

    // Called with the lock held.
    void interrompre(const QByteArray& chemin) {
        interrompu_ = true;
        enAttente_.clear();
        const QByteArray message = "Journal des \xE9"
                                   "changes arr\xEAt\xE9 : impossible d'\xE9"
                                   "crire dans " +
                                   cp1252::fromUnicode(QFile::decodeName(chemin));
        JournalEchanges* journal = &journal_;
        QMetaObject::invokeMethod(
            journal, [journal, message] { emit journal->Interrompu(message); }, Qt::QueuedConnection);
    }

    JournalEchanges& journal_;
    std::mutex mutex_;
    std::condition_variable reveil_;
    std::condition_variable fini_;
    QByteArray chemin_;
    QByteArray enAttente_;
    bool arret_ = false;
    bool maintenant_ = false;
    bool enCours_ = false;
    bool interrompu_ = false;
    std::thread thread_; // last: starts once every other member is ready
};

JournalEchanges::JournalEchanges(QObject* parent)
    : QObject(parent), ecrivain_(std::make_unique<EcrivainJournal>(*this)) {}

JournalEchanges::~JournalEchanges() {
    ecrivain_.reset(); // the writer writes what is pending before it ends
}

void JournalEchanges::Ouvrir(const QByteArray& dossier) {
    chemin_ = dossier + "journal.txt";
    QStringList anciens = dernieresLignes(chemin_);
    anciens += derniers_;
    if (anciens.size() > Visibles) anciens.erase(anciens.begin(), anciens.end() - Visibles);
    derniers_ = anciens;
    ecrivain_->setChemin(chemin_);
}

void JournalEchanges::Ajouter(const QString& ligne) {
    if (sealed_) return;
    derniers_.append(ligne);
    if (derniers_.size() > Visibles) derniers_.removeFirst();
    ecrivain_->ajouter(ligne.toUtf8() + '\n');
    emit Ajoute(ligne);
}

void JournalEchanges::Fermer() {
    ecrivain_->vider();
}

void JournalEchanges::Seal() {
    sealed_ = true;
    ecrivain_->seal();
}

QList<QByteArray> FichiersJournal(const QByteArray& dossier) {
    const QByteArray chemin = dossier + "journal.txt";
    QList<QByteArray> fichiers{chemin};
    for (int rang = 1; rang <= JournalEchanges::Anciens; ++rang)
        fichiers.append(nomAncien(chemin, rang));
    return fichiers;
}
