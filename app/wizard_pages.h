// The wizard's four pages and the close button over them: the window's widgets,
// created in two steps (the close button and the Language page before the first
// frame, the other pages right after it) and released together.
//
// To enumerate everything on screen: the close button, then
//
//   pages.ForEach([&](WizardPage id, auto& page) {
//     page.VisitWidgets([&](auto& widget) { ... });  // see page_widgets.h
//   });
//
// which calls each page that exists, in page order, with its WizardPage.
#pragma once

#include <memory>

#include "app/device_page.h"
#include "app/installing_page.h"
#include "app/language_page.h"
#include "app/license_page.h"

namespace touch {

struct WizardPages {
  std::unique_ptr<SkinButton> close;
  std::unique_ptr<LanguagePage> language;
  std::unique_ptr<LicensePage> license;
  std::unique_ptr<DevicePage> device;
  std::unique_ptr<InstallingPage> installing;

  // The close button and the Language page.
  void CreateFirst(const SkinSurfaces* surfaces, PageCommands& commands);
  // The License, Device and Installing pages, with the texts they start with.
  void CreateLater(const SkinSurfaces* surfaces, const TextTable& texts, PageCommands& commands);
  void Release();

  template <typename F>
  void ForEach(F&& f) {
    if (language) f(WizardPage::Language, *language);
    if (license) f(WizardPage::License, *license);
    if (device) f(WizardPage::Device, *device);
    if (installing) f(WizardPage::Installing, *installing);
  }
  // The button of a role; null before its page exists.
  SkinButton* Button(ButtonId id);
};

}  // namespace touch
