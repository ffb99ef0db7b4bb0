#pragma once
#include <string>

#include "app/app_icon.h"
#include "hosts/sdl_host.h"

namespace pb {

// The window's first title, and the icon drawn from the same pencil as the installed icons.
inline hosts::WindowLook LookWithIcon(std::string title) {
  constexpr int kWindowIconSide = 64;
  AppIcon icon = DrawAppIcon(kWindowIconSide);
  return hosts::WindowLook{std::move(title), icon.side, std::move(icon.argb)};
}

}  // namespace pb
