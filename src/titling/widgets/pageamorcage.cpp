#include "titling/widgets/pageamorcage.h"

PageAmorcage::PageAmorcage(QWidget* parent) : PagePanneau(parent) {
    setObjectName("PageAmorcage");
}
