#pragma once
// Page "Port COM": the port's settings, the link state, the last serial port error, the titles sent and
// reported, and one free request with its answer. The page shows the state of its behaviour (PortPage) and
// forwards the user's actions to its handlers; it holds no behaviour of its own.

#include "ui/widgets/panelpage.h"

#include <QByteArray>

class AppError;
class EtiquetteCliquable;
class PortPage;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;
class TComComboBox;
class TComLed;

class PageParametrage : public PagePanneau {
    Q_OBJECT
public:
    explicit PageParametrage(QWidget* parent = nullptr);

    // Binds the controls to the page's behaviour, which must outlive the page. Before it, the page shows
    // only the error route.
    void Lier(PortPage& page);
    PortPage* Page() const { return page_; }

    // The last serial port error for the label Com_Erreur, in label form (every "&" doubled), Windows-1252.
    void AfficherErreur(const QByteArray& texte);
    // A serial port error as the application-wide handler hands it over.
    void AfficherErreur(const AppError& erreur);
    QByteArray DerniereErreur() const;

    // The command template box as the titling flow reads it.
    QByteArray TexteComCommande() const;
    void SetTexteComCommande(const QByteArray& texte);

    // Controls, under their names.
    QLabel *Commande_Label, *Com_Port_Label, *Com_Bps_Label, *Com_Bits_Label, *Com_Parite_Label, *Com_BitArret_Label,
        *Com_Flux_Label, *Com_Retard_Label, *Com_Delai_Label, *Requete_Label, *Reponse_Label, *Com_Erreur, *Com_Text,
        *Com_PS;
    EtiquetteCliquable *Com_Etat, *Com_Delai_Desactiver_Label, *Com_Erreur_Label, *Com_Text_Label, *Com_PS_Label;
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
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void creerControles();
    void disposer();
    void relier();
    void afficher();

    PortPage* page_ = nullptr;
    QByteArray erreurSansPage_;
    bool affichage_ = false;
};
