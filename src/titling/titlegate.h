#pragma once
// What the title flow asks before it sends a title: whether an announcement holds the encoder (PageAnnonceState),
// and whether the trigger-text event withholds this title (PageActionState). Tests put doubles in their place.

#include <QByteArray>

class AnnouncementState {
public:
    virtual ~AnnouncementState() = default;
    // The current announcement has a text: titles are withheld.
    virtual bool AnnouncementActive() const = 0;
};

class TriggerEvent {
public:
    virtual ~TriggerEvent() = default;
    // The check on the raw title: true exactly when this call switched the event on.
    virtual bool VerifierEvenement(const QByteArray& rawTitle) = 0;
    // "Ne pas titrer lors de la détection".
    virtual bool WithholdTitle() const = 0;
};
