// SPDX-License-Identifier: GPL-3.0-or-later
// The companion windows' pictures and the help document, made in code (no binary files).
#pragma once

#include <QImage>
#include <QTextDocument>

#include <memory>

namespace tepidex::resources {

// Installs Qt's own Brazilian Portuguese texts (scroll-bar menus, standard buttons), which
// the program carries; once per process, after the application object exists. False if
// they could not be loaded.
bool load_qt_translations();

// The help document's text column and whole content, in pixels at 96 dpi
// (5835 and 8417 twips).
inline constexpr qreal kHelpTextWidth = 5835.0 / 15.0;
inline constexpr qreal kHelpContentHeight = 8417.0 / 15.0;

// The one-page instructions document: 18 justified Arial paragraphs, laid out
// at the text width kHelpTextWidth with no margin; its height stays within
// kHelpContentHeight.
std::unique_ptr<QTextDocument> help_document();

// The author window's background, 609 x 460: a grey-green panel in a sunken
// border, the embossed citation along the top and five raised frames.
QImage author_background();

// The institute's wordmark for the about window, 109 x 41, transparent
// background.
QImage about_logo();

}  // namespace tepidex::resources
