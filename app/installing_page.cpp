// The Installing page's widgets; see installing_page.h.
#include "app/installing_page.h"

namespace touch {

InstallingPage::InstallingPage(const SkinSurfaces* surfaces) : trail(surfaces), progress(surfaces), status(surfaces) {
  trail.Reset();
  for (const layout::GlowPlace& g : layout::kTrailGlows) trail.AddGlow(g.offsetX, g.offsetY, g.image);
  PlaceLabel(status, layout::kStatusLine);
  progress.Setup(layout::kProgressBar.x, layout::kProgressBar.y, layout::kProgressBar.image);
}

bool InstallingPage::Step(bool shown) {
  // Both steps run into locals first: inside the || below, a moving trail would keep the bar from
  // being stepped on that tick.
  const bool trailMoved = trail.Tick();
  const bool barMoved = progress.Step();
  return shown && (trailMoved || barMoved || status.dirty());
}

// Replaces whatever the status line showed, a worker's report included, with the preparing text.
void InstallingPage::Relabel(const TextTable& texts) { status.SetText(GetText(texts, kTextPreparing)); }

}  // namespace touch
