#pragma once
// A label that shows a markup text (ui/markup.h): parsed when the text is set, laid out and drawn at every
// paint on its BackColor. Texts are Windows-1252; sizes in points are drawn at 96 dots per inch, like the
// window's pixel-sized fonts.

#include "ui/markup.h"

#include <QWidget>

class TMarkupLabel : public QWidget {
    Q_OBJECT
public:
    explicit TMarkupLabel(QWidget* parent = nullptr);

    QByteArray Text() const { return text_; }
    // Parses, measures and repaints; the value it reads back changes nothing.
    void SetText(const QByteArray& value);
    quint32 BackColor() const { return backColor_; }
    void SetBackColor(quint32 colour);
    const MarkupMargins& Margins() const { return margins_; }
    void SetMargins(const MarkupMargins& margins);
    const THTMLElementStack& Runs() const { return runs_; }
    // The pieces as the last paint laid them out.
    QList<PlacedText> Layout();

    // The colour a markup colour value stands for (system colours from the widget's palette).
    QColor Colour(quint32 value) const;
    static QFont FontOf(const THTMLElement& run);

signals:
    void OnClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QByteArray text_;
    quint32 backColor_ = 0xFFFFFF;
    MarkupMargins margins_;
    THTMLElementStack runs_;
};
