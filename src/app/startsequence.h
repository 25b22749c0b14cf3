#pragma once
// The main window's start sequence as a list of named steps run in order.

#include <QByteArray>
#include <QList>

#include <functional>

class SequenceDemarrage {
public:
    void Ajouter(QByteArray nom, std::function<void()> etape);
    // Puts another body in the step called nom, keeping its place; false when there is no such step.
    bool Remplacer(const QByteArray& nom, std::function<void()> etape);

    // Runs the steps in order. A step that raises ends the sequence there: its error goes to the
    // application-wide handler and the remaining steps do not run. Returns true when every step ran.
    bool Executer();

    // Name of the step that stopped the sequence; empty when none did.
    const QByteArray& EtapeArretee() const { return arretee_; }

private:
    struct Etape {
        QByteArray nom;
        std::function<void()> corps;
    };
    QList<Etape> etapes_;
    QByteArray arretee_;
};

// Runs a step whose errors are ignored by design (data folder, installation registration).
void SansErreur(const std::function<void()>& corps) noexcept;
