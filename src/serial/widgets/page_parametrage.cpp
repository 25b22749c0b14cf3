#include "serial/widgets/page_parametrage.h"

PageParametrage::PageParametrage(QWidget* parent) : PagePanneau(parent) {
    setObjectName("PageParametrage");
}

void PageParametrage::AfficherErreur(const QByteArray& texte) {
    // The label Com_Erreur arrives with the port page and shows this text.
    derniereErreur_ = texte;
}
