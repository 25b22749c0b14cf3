#pragma once
// Page "Flux RDS": the stream name. Its edits are announced by Options_NomFluxChange (the window saves them
// with the port settings and names itself after them); the tray picture made from the name comes with the
// tray work.

#include "ui/widgets/panelpage.h"

#include <QByteArray>

class QCheckBox;
class QLabel;
class QLineEdit;

class PageIntitule : public PanelPage {
    Q_OBJECT
public:
    explicit PageIntitule(QWidget* parent = nullptr);

    // The text of Options_NomFlux, Windows-1252, as typed (untrimmed).
    QByteArray StreamName() const;
    // Puts a name into the box; Options_NomFluxChange follows when the text changes.
    void SetStreamName(const QByteArray& name);

    QLabel* Options_NomFluxLabel;
    QLineEdit* Options_NomFlux;
    QLabel* Options_NomFlux_Infos;
    // "Démarrer avec la session"; its clicks are announced by sessionStartClicked.
    QCheckBox* sessionStartBox;

signals:
    void Options_NomFluxChange();
    void sessionStartClicked(bool checked);
};
