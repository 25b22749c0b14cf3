#include "titling/widgets/page_amorcage.h"

PageAmorcage::PageAmorcage(QWidget* parent) : PagePanneau(parent) {
    setObjectName("PageAmorcage");
}
