#include "app/HalvexApp.h"
#include "platform/dui/UIResource.h"

// The skin travels inside the executable as the zip resource "ZIPRES" 133 with its index res.xml.
// Without it no layout can be found, and the login window reports that it could not be built.
void LoadSkinResources() {
  if (SetSkinZipFromResource("ZIPRES", 133)) LoadSkinIndex("res.xml");
}
