#pragma once
// Page "Port COM": the port's settings, the link state, the last serial port error, the titles sent and
// reported, and one free request with its answer. The page shows the state of its behaviour (PageParametrageState) and
// forwards the user's actions to its handlers; it holds no behaviour of its own.

#include "ui/widgets/panelpage.h"

#include <QByteArray>

class AppError;
class ClickableLabel;
class PageParametrageState;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;
class TComComboBox;
class TComLed;

class PageParametrage : public PanelPage {
    Q_OBJECT
public:
    explicit PageParametrage(QWidget* parent = nullptr);

    // Binds the controls to the page's behaviour, which must outlive the page. Before it, the page shows
    // only the error route.
    void Bind(PageParametrageState& page);
    PageParametrageState* Page() const { return page_; }

    // The last serial port error for the label Com_Erreur, in label form (every "&" doubled), Windows-1252.
    void ShowError(const QByteArray& text);
    // A serial port error as the application-wide handler hands it over.
    void ShowError(const AppError& error);
    QByteArray LastError() const;

    // The command template box as the titling flow reads it.
    QByteArray ComCommandeText() const;
    void SetComCommandeText(const QByteArray& text);

    // Controls, under their names.
    QLabel *Commande_Label, *Com_Port_Label, *Com_Bps_Label, *Com_Bits_Label, *Com_Parite_Label, *Com_BitArret_Label,
        *Com_Flux_Label, *Com_Retard_Label, *Com_Delai_Label, *Requete_Label, *Reponse_Label, *Com_Erreur, *Com_Text,
        *Com_PS;
    ClickableLabel *Com_Etat, *Com_Delai_Desactiver_Label, *Com_Erreur_Label, *Com_Text_Label, *Com_PS_Label;
    QFrame* Panel1;
    QLineEdit *Com_Commande, *Com_Retard, *Com_Delai, *Requete, *Reponse;
    QSpinBox *Com_Retard_Position, *Com_Delai_Position;
    QCheckBox* Com_Delai_Desactiver;
    QToolButton* Requete_Demander;
    TComComboBox *Com_Port, *Com_Bps, *Com_Bits, *Com_Parite, *Com_BitArret, *Com_Flux;
    TComLed* Com_Led;

signals:
    // The command template was edited (the titling flow's Com_CommandeChange follows it).
    void Com_CommandeChange();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void createControls();
    void layOut();
    void wire();
    void refresh();

    PageParametrageState* page_ = nullptr;
    QByteArray errorWithoutPage_;
    bool refreshing_ = false;
};
