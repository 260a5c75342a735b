#include "app/DesktopServices.hpp"

#include <utility>

#include "platform/memory/MemoryAccessibility.hpp"
#include "platform/memory/MemoryKeySynthesizer.hpp"
#include "platform/memory/MemoryWorkspace.hpp"
#include "platform/qt/QtClipboardPasteboard.hpp"
#include "platform/x11/X11Accessibility.hpp"
#include "platform/x11/X11GlobalShortcuts.hpp"
#include "platform/x11/X11KeySynthesizer.hpp"
#include "platform/x11/X11Pasteboard.hpp"
#include "platform/x11/X11Workspace.hpp"

namespace quillmark {
namespace {

/// `opened`, else `standIn` with `what` noted as missing.
template <class Service>
std::unique_ptr<Service> openedOr(std::unique_ptr<Service> opened, std::unique_ptr<Service> standIn,
                                  const char* what, std::vector<std::string>& missing) {
    if (opened) {
        return opened;
    }
    missing.emplace_back(what);
    return standIn;
}

}  // namespace

DesktopServices::DesktopServices(UserDefaults& store, GlobalShortcuts::Warn warn) {
    std::unique_ptr<X11Pasteboard> x11Pasteboard = X11Pasteboard::open();
    // Taken before the move below empties the unique_ptr. It stays valid because pasteboard_ then
    // owns the same object, and it is null when X11 could not be opened.
    x11Pasteboard_ = x11Pasteboard.get();
    pasteboard_ =
        openedOr<Pasteboard>(std::move(x11Pasteboard), std::make_unique<QtClipboardPasteboard>(),
                             "the clipboard", missing_);
    accessibility_ =
        openedOr<Accessibility>(X11Accessibility::open(), std::make_unique<MemoryAccessibility>(),
                                "the selection", missing_);
    keySynthesizer_ = openedOr<KeySynthesizer>(X11KeySynthesizer::open(),
                                               std::make_unique<MemoryKeySynthesizer>(),
                                               "the copy chord", missing_);
    workspace_ = openedOr<Workspace>(X11Workspace::open(), std::make_unique<MemoryWorkspace>(),
                                     "the applications", missing_);
    shortcuts_ = std::make_unique<X11GlobalShortcuts>(store, std::move(warn));
}

DesktopServices::~DesktopServices() = default;

void DesktopServices::saveClipboard() {
    // Null when Qt's clipboard stands in, and then there is nothing to hand over.
    if (x11Pasteboard_) {
        x11Pasteboard_->saveToClipboardManager();
    }
}

std::string missingServicesLog(const std::vector<std::string>& missing) {
    std::string services;
    for (const std::string& service : missing) {
        // The separator goes before every name but the first: "the clipboard" and "the selection"
        // give "(unavailable: the clipboard, the selection)".
        services += (services.empty() ? "" : ", ") + service;
    }
    return std::string(missingServicesNotice) + " (unavailable: " + services + ")";
}

}  // namespace quillmark
