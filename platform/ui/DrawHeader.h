#pragma once
// The drawn header of a message window: a band across the top of the window with a header text
// (optionally with a shadow), an icon and a colour bar along its bottom edge.
//
// The window places the widget (its picture control), gives it the text and the settings, and
// calls draw() once the window is open; the picture is kept and repainted from then on, and
// drawn again at the new size when the window resizes it. Until draw() the band is empty.
//
// Colours are given as the program stores them, 0xBBGGRR (blue in the high byte); -1 as the bar's
// end colour lets the bar fade from its start colour into the band's background. Positions and
// sizes are in pixels of the band.
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

namespace kvt {

class DrawHeader : public QWidget {
public:
    struct Settings {
        int textX = 10;                 // TEXTX: left edge of the text
        bool autoShadow = false;        // AUTOSHADOW: a shadow under the text
        int shadowColor = 0xA9A9A9;     // SHADOWCOLOR
        std::string iconName;           // ICONNAME: the icon's name among the program's pictures
        QPixmap icon;                   // that icon, as the window's resources provide it
        int iconSize = 32;              // ICONSIZE: the icon is drawn this wide and high
        int iconX = 4;                  // ICONX, ICONY: its top left corner
        int iconY = 4;
        int barStartColor = 0x83501D;   // BARSTARTCOLOR
        int barEndColor = -1;           // BARENDCOLOR
        int barHeight = 5;              // BARHEIGHT
        int shadeType = 0;              // SHADETYPE: 0 shades the bar left to right, else top down
        int textColor = 0x000000;
        int backgroundColor = 0xFFFFFF;
        std::optional<QFont> textFont;  // default: the widget's font, bold, 14 points
    };

    explicit DrawHeader(QWidget* parent = nullptr);

    void setHeaderText(const QString& text) { text_ = text; }
    const QString& headerText() const { return text_; }
    void setSettings(Settings settings) { settings_ = std::move(settings); }
    const Settings& settings() const { return settings_; }

    // Paints the band at the widget's current size.
    void draw();
    bool drawn() const { return drawn_; }
    // What was painted last (empty before draw()).
    const QImage& picture() const { return picture_; }

    // 0xBBGGRR as a colour.
    static QColor colorFromBgr(int bbggrr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont textFont() const;

    QString text_;
    Settings settings_;
    QImage picture_;
    bool drawn_ = false;
};

} // namespace kvt
