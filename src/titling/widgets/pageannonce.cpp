#include "titling/widgets/page_annonce.h"

PageAnnonce::PageAnnonce(QWidget* parent) : PagePanneau(parent) {
    setObjectName("PageAnnonce");
}
