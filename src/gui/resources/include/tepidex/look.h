// SPDX-License-Identifier: GPL-3.0-or-later
// What every window of the program shares in how it looks: its unit of layout, its faces,
// its colours and its captions.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QRect>

#include <optional>

namespace tepidex::look {

// Places and sizes are laid out in twips: 15 twips make one logical pixel at 96 dpi.
// Rounds to the nearest pixel, halves away from zero.
constexpr int px(int twips) {
    return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15);
}
constexpr QRect twips(int left, int top, int width, int height) {
    return {px(left), px(top), px(width), px(height)};
}

// Names stand-ins for the faces the windows ask for (the classic dialog face, Arial) where
// the system lacks them. Once per process, before the first window.
void install_font_substitutions();

// The classic dialog face at 8.25 pt (11 pixels), as captions and buttons use it. A bold
// stand-in runs as wide as the classic face's bold, so captions wrap where laid out.
QFont dialog_font(bool bold = false);
// The dialog face at another size (companion windows' captions).
QFont dialog_font(qreal points, bool bold);
// Arial (Liberation Sans where there is no Arial).
QFont arial(qreal points, bool bold = false, bool italic = false);

// The colours the windows' pictures were drawn for: black text on light faces. The
// pictures do not follow the desktop's theme, so neither may the text and faces drawn
// over them; a dark theme would otherwise put white text on the light-blue picture.
QPalette picture_palette();

// A caption that may draw its text a few pixels above its top edge, into the room the
// face leaves above its capitals, so that a second line's descenders stay inside.
class Caption : public QLabel {
public:
    using QLabel::QLabel;
    void raise_text(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int raised_ = 0;
};

// A fixed caption: plain text, wrapped, aligned to its top, transparent; `color` replaces
// the palette's text colour; `index` marks members of an indexed family of controls.
Caption* make_caption(QWidget* parent, const char* name, const QString& text, QRect geometry,
                      Qt::Alignment horizontal, const QFont& font,
                      std::optional<QColor> color = std::nullopt, int index = -1);

}  // namespace tepidex::look
