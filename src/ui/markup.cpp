#include "ui/markup.h"

#include "core/text.h"

#include <algorithm>

namespace {

struct CouleurNommee {
    const char* nom;
    quint32 valeur;
};

constexpr quint32 systeme = 0xFF000000u;

constexpr CouleurNommee couleurs[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", systeme + 0},
    {"clBackground", systeme + 1},
    {"clActiveCaption", systeme + 2},
    {"clInactiveCaption", systeme + 3},
    {"clMenu", systeme + 4},
    {"clWindow", systeme + 5},
    {"clWindowFrame", systeme + 6},
    {"clMenuText", systeme + 7},
    {"clWindowText", systeme + 8},
    {"clCaptionText", systeme + 9},
    {"clActiveBorder", systeme + 10},
    {"clInactiveBorder", systeme + 11},
    {"clAppWorkSpace", systeme + 12},
    {"clHighlight", systeme + 13},
    {"clHighlightText", systeme + 14},
    {"clBtnFace", systeme + 15},
    {"clBtnShadow", systeme + 16},
    {"clGrayText", systeme + 17},
    {"clBtnText", systeme + 18},
    {"clInactiveCaptionText", systeme + 19},
    {"clBtnHighlight", systeme + 20},
    {"cl3DDkShadow", systeme + 21},
    {"cl3DLight", systeme + 22},
    {"clInfoText", systeme + 23},
    {"clInfoBk", systeme + 24},
    {"clHotLight", systeme + 26},
    {"clGradientActiveCaption", systeme + 27},
    {"clGradientInactiveCaption", systeme + 28},
    {"clMenuHighlight", systeme + 29},
    {"clMenuBar", systeme + 30},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
};

bool estBlanc(char c) {
    return c == ' ';
}

// The parser's current style and the runs made so far.
class Analyseur {
public:
    THTMLElementStack runs;

    void Ajouter(const QByteArray& texte) {
        THTMLElement run = courant_;
        run.Text = texte;
        run.BreakBefore = saut_;
        saut_ = false;
        runs.append(run);
    }

    void ParseTag(const QByteArray& brut) {
        const QByteArray tag = texte::trimmed(brut);
        const int blanc = tag.indexOf(' ');
        const QByteArray nom = (blanc < 0 ? tag : tag.left(blanc)).toLower();
        const QByteArray attributs = blanc < 0 ? QByteArray() : texte::trimmed(tag.mid(blanc + 1));
        if (nom == "br")
            saut_ = true;
        else if (nom == "b")
            Ouvrir(Gras);
        else if (nom == "i")
            Ouvrir(Italique);
        else if (nom == "u")
            Ouvrir(Souligne);
        else if (nom == "/b")
            Fermer(Gras);
        else if (nom == "/i")
            Fermer(Italique);
        else if (nom == "/u")
            Fermer(Souligne);
        else if (nom == "font")
            styles_.append(courant_);
        else if (nom == "/font")
            Depiler();
        if (!attributs.isEmpty()) Attributs(attributs);
    }

private:
    void Ouvrir(int style) {
        styles_.append(courant_);
        courant_.FontStyle |= style;
    }
    void Fermer(int style) {
        courant_.FontStyle &= ~style;
        Depiler();
    }
    void Depiler() {
        if (styles_.isEmpty()) return;
        const THTMLElement sauve = styles_.takeLast();
        courant_.FontName = sauve.FontName;
        courant_.FontSize = sauve.FontSize;
        courant_.FontStyle = sauve.FontStyle;
        courant_.FontColor = sauve.FontColor;
    }
    void Attributs(QByteArray reste) {
        for (;;) {
            const int egal = reste.indexOf("=\"");
            if (egal < 0) return;
            const QByteArray nom = texte::trimmed(reste.left(egal)).toLower();
            reste.remove(0, egal + 2);
            const int guillemet = reste.indexOf('"');
            if (guillemet < 0) return;
            const QByteArray valeur = reste.left(guillemet);
            reste.remove(0, guillemet + 1);
            Appliquer(nom, valeur);
        }
    }
    void Appliquer(const QByteArray& nom, const QByteArray& valeur) {
        if (nom == "face") {
            courant_.FontName = valeur;
        } else if (nom == "size") {
            bool ok = false;
            const int taille = valeur.toInt(&ok);
            if (ok) courant_.FontSize = taille;
        } else if (nom == "color") {
            ParseColor(valeur, courant_.FontColor);
        }
    }

    THTMLElement courant_;
    THTMLElementStack styles_;
    bool saut_ = false;
};

// Longest prefix of s ending in a blank that fits; empty when none does.
int coupure(const THTMLElement& run, const QByteArray& s, int available, const MesureMarkup& mesure) {
    for (int i = int(s.size()) - 1; i >= 0; --i)
        if (estBlanc(s[i]) && mesure.Largeur(run, s.left(i + 1)) <= available) return i + 1;
    return 0;
}

} // namespace

QByteArray PreparerMarkup(const QByteArray& valeur) {
    QByteArray s = valeur;
    s.replace("\r\n", " ");
    while (s.endsWith(' '))
        s.chop(1);
    return s;
}

THTMLElementStack ParseMarkup(QByteArray s) {
    Analyseur analyseur;
    for (;;) {
        const int ouvrant = s.indexOf('<');
        if (ouvrant < 0) {
            analyseur.Ajouter(s);
            break;
        }
        if (ouvrant > 0) {
            analyseur.Ajouter(s.left(ouvrant));
            s.remove(0, ouvrant);
        }
        const int fermant = s.indexOf('>');
        if (fermant < 0) break;
        const QByteArray tag = s.mid(1, fermant - 1);
        s.remove(0, fermant + 1);
        analyseur.ParseTag(tag);
    }
    return analyseur.runs;
}

bool ParseColor(const QByteArray& valeur, quint32& couleur) {
    if (valeur.startsWith('#')) {
        bool ok = false;
        const QByteArray bgr = valeur.mid(5, 2) + valeur.mid(3, 2) + valeur.mid(1, 2);
        const quint32 lu = bgr.toUInt(&ok, 16);
        if (!ok) return false;
        couleur = lu;
        return true;
    }
    const QByteArray nom = "cl" + valeur;
    for (const CouleurNommee& c : couleurs)
        if (texte::equalNoCase(nom, c.nom)) {
            couleur = c.valeur;
            return true;
        }
    return false;
}

void MeasureElements(THTMLElementStack& runs, const MesureMarkup& mesure) {
    for (THTMLElement& run : runs) {
        mesure.Metriques(run, run.Ascent, run.Height);
        run.Width = mesure.Largeur(run, run.Text);
    }
}

bool FitToWidth(THTMLElement& run, int available, const MesureMarkup& mesure) {
    const QByteArray s = run.FittedText.isEmpty() ? run.Text : run.RemainingText;
    if (mesure.Largeur(run, s) <= available) {
        run.FittedText = s;
        run.RemainingText.clear();
        return true;
    }
    const int n = coupure(run, s, available, mesure);
    if (n == 0) return false;
    run.FittedText = s.left(n);
    run.RemainingText = s.mid(n);
    return true;
}
