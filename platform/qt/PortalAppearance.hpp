#pragma once

// The colour scheme of the desktop portal's settings (org.freedesktop.appearance color-scheme),
// which GNOME, KDE and the portals of other desktops publish.

#include <QDBusConnection>

#include "platform/DesktopAppearance.hpp"

namespace quillmark {

/// Reads the setting from the portal of `bus` at each question, waiting at most a moment; no
/// preference where no portal answers.
class PortalAppearance final : public DesktopAppearance {
  public:
    explicit PortalAppearance(const QDBusConnection& bus) : bus_(bus) {}

    ColorScheme colorScheme() override;

  private:
    QDBusConnection bus_;
};

}  // namespace quillmark
