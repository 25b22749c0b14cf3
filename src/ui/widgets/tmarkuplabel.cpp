#include "ui/widgets/tmarkuplabel.h"

#include "core/cp1252.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

class MesureQt : public MesureMarkup {
public:
    void Metriques(const THTMLElement& run, int& ascent, int& height) const override {
        const QFontMetrics m(TMarkupLabel::Police(run));
        ascent = m.ascent();
        height = m.height();
    }
    int Largeur(const THTMLElement& run, const QByteArray& texte) const override {
        return QFontMetrics(TMarkupLabel::Police(run)).horizontalAdvance(cp1252::toUnicode(texte));
    }
};

constexpr quint32 systeme = 0xFF000000u;

} // namespace

TMarkupLabel::TMarkupLabel(QWidget* parent) : QWidget(parent) {
    resize(200, 100);
}

QFont TMarkupLabel::Police(const THTMLElement& run) {
    QFont f(cp1252::toUnicode(run.FontName));
    f.setPixelSize(std::max(1, (run.FontSize * 96 + 36) / 72));
    f.setBold(run.FontStyle & Gras);
    f.setItalic(run.FontStyle & Italique);
    f.setUnderline(run.FontStyle & Souligne);
    return f;
}

QColor TMarkupLabel::Couleur(quint32 valeur) const {
    if ((valeur & systeme) == systeme) {
        switch (valeur & 0xFF) {
        case 5:
        case 15:
            return palette().color(QPalette::Window);
        case 13:
            return palette().color(QPalette::Highlight);
        case 14:
            return palette().color(QPalette::HighlightedText);
        case 17:
            return palette().color(QPalette::Disabled, QPalette::Text);
        case 24:
            return palette().color(QPalette::ToolTipBase);
        case 26:
            return palette().color(QPalette::Link);
        default:
            return palette().color(QPalette::WindowText);
        }
    }
    if (valeur > 0xFFFFFF) return palette().color(QPalette::WindowText); // clNone, clDefault
    return QColor(valeur & 0xFF, (valeur >> 8) & 0xFF, (valeur >> 16) & 0xFF);
}

void TMarkupLabel::SetText(const QByteArray& valeur) {
    if (valeur == text_) return;
    text_ = PreparerMarkup(valeur);
    runs_ = ParseMarkup(text_);
    MeasureElements(runs_, MesureQt());
    update();
}

void TMarkupLabel::SetBackColor(quint32 couleur) {
    if (couleur == backColor_) return;
    backColor_ = couleur;
    update();
}

void TMarkupLabel::SetMarges(const MargesMarkup& marges) {
    marges_ = marges;
    update();
}

QList<Morceau> TMarkupLabel::Disposition() {
    return DisposerMarkup(runs_, width(), marges_, MesureQt());
}

void TMarkupLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Couleur(backColor_));
    for (const Morceau& m : Disposition()) {
        const THTMLElement& run = runs_.at(m.element);
        const QFont f = Police(run);
        p.setFont(f);
        p.setPen(Couleur(run.FontColor));
        p.drawText(m.x, m.y + QFontMetrics(f).ascent(), cp1252::toUnicode(m.texte));
    }
}

void TMarkupLabel::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit OnClick();
}
