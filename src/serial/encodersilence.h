#pragma once
// Tells a silent encoder from a healthy one. An encoder that answered nothing at all to three exchanges in a
// row counts as silent; the next exchange that gets any answer ends the silence. An encoder that answers
// some commands and not others never reaches three unanswered exchanges in a row on the titling path (each
// title is followed by its read-back, and the status query by the title), so it is never taken for silent.
//
// While silent, a probe is asked for every IntervalleSondeMs so that an encoder coming back is noticed
// without waiting for the next title. Window thread only.

#include <QObject>
#include <QTimer>

#include <functional>

class SilenceEncodeur : public QObject {
    Q_OBJECT

public:
    static constexpr int Seuil = 3;
    static constexpr int IntervalleSondeMs = 5000;

    enum class Changement { Aucun, Silencieux, Retabli };

    explicit SilenceEncodeur(QObject* parent = nullptr);

    // One exchange that wrote its command; reponseRecue: at least one byte came back.
    Changement Echange(bool reponseRecue);
    // A new link (opened, closed, lost): the count starts again and the probe stops.
    void Reinitialiser();
    void setIntervalleSonde(int ms) { sonde_.setInterval(ms); }
    bool Silencieux() const { return silencieux_; }
    int SansReponse() const { return sansReponse_; }

    // Asked for every IntervalleSondeMs while silent: queue something the encoder should answer.
    std::function<void()> OnSonde;

private:
    int sansReponse_ = 0;
    bool silencieux_ = false;
    QTimer sonde_;
};
