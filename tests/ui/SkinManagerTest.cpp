// The image cache of the painted windows and the nine-part drawing of its images.
#include <gtest/gtest.h>

#include "platform/gdi/AfxDC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Resources.h"
#include "platform/win/UiThread.h"
#include "ui/PngImage.h"
#include "ui/SkinManager.h"

namespace {

TEST(SkinManagerTest, ImagesAreCachedByNameAndFailuresAreNot) {
  InitUi();
  // GetInstance returns one shared manager on every call.
  CSkinManager* skin = CSkinManager::GetInstance();
  EXPECT_EQ(skin, CSkinManager::GetInstance());
  CPngImage* first = skin->GetImage("res\\point.png", 140);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(skin->GetImage("res\\point.png", 140), first);
  // Each successful GetImage for a cached name raises its count, so two calls give 2 and the same
  // pointer.
  EXPECT_EQ(skin->GetRefCount("res\\point.png"), 2);
  EXPECT_EQ(first->GetWidth(), 12);
  EXPECT_EQ(first->GetHeight(), 12);
  // An empty or null name yields nullptr, and so does a name whose resource id does not load.
  EXPECT_EQ(skin->GetImage("", 140), nullptr);
  EXPECT_EQ(skin->GetImage(nullptr, 140), nullptr);
  EXPECT_EQ(skin->GetImage("res\\missing.png", 4242), nullptr);
  // A failed load leaves nothing cached under its name, so its count stays 0.
  EXPECT_EQ(skin->GetRefCount("res\\missing.png"), 0);
  CPngImage* left = skin->GetImage("res\\tick_back_left.png", 138);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->GetWidth(), 51);
  EXPECT_EQ(left->GetHeight(), 18);
}

TEST(SkinManagerTest, NineGridWithZeroMarginsStretchesOneCopyAndAFailedImageDrawsNothing) {
  InitUi();
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  HBITMAP bitmap = CreateCompatibleBitmap(dc.GetSafeHdc(), 48, 48);
  HGDIOBJ old = dc.SelectObject(bitmap);
  RECT all{0, 0, 48, 48};
  dc.SetBkColor(RGB(0, 0, 255));
  // ETO_OPAQUE with an empty string fills the rectangle with the background colour, turning the
  // whole bitmap blue.
  ExtTextOutA(dc.GetSafeHdc(), 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);

  CPngImage broken;
  EXPECT_FALSE(broken.LoadFromResource(4242));
  // Nine-grid drawing of an image that failed to load still returns TRUE but leaves the blue
  // centre untouched.
  EXPECT_TRUE(broken.DrawNineGrid(&dc, 0, 0, 48, 48, 0, 0, 0, 0));
  EXPECT_EQ(GetPixel(dc.GetSafeHdc(), 24, 24), RGB(0, 0, 255));

  CPngImage point;
  ASSERT_TRUE(point.LoadFromResource(140));
  // The image's own m_rc is passed as the four margins.
  EXPECT_TRUE(point.DrawNineGrid(&dc, 0, 0, 48, 48, point.m_rc.left, point.m_rc.top, point.m_rc.right, point.m_rc.bottom));
  EXPECT_EQ(GetPixel(dc.GetSafeHdc(), 24, 24), RGB(255, 255, 255));  // the marker's white centre, stretched
  COLORREF ring = GetPixel(dc.GetSafeHdc(), 24, 6);
  EXPECT_EQ(GetRValue(ring), 255);
  // (24,6) falls on the stretched marker's ring, which must be full red with little blue.
  EXPECT_LT(GetBValue(ring), 64);
  // The corner stays blue, so the image's transparent pixels are blended rather than copied over
  // the target.
  EXPECT_EQ(GetPixel(dc.GetSafeHdc(), 0, 0), RGB(0, 0, 255));  // outside the circle stays
  dc.SelectObject(old);
  DeleteObject(bitmap);
}

}  // namespace

namespace {

TEST(ResourceBitmapTest, BitmapResourcesDecodeIntoGdiBitmaps) {
  InitUi();
  const void* png = nullptr;
  size_t size = 0;
  ASSERT_TRUE(KrvFindResource("PNG", 140, &png, &size));
  // The PNG bytes of resource 140 are registered again under the BITMAP type, so LoadBitmapA must
  // decode them into a 12 by 12 GDI bitmap.
  KrvRegisterResource("BITMAP", 9134, png, size);
  HBITMAP bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCE(9134));
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  ASSERT_TRUE(GetObjectA(bitmap, sizeof bm, &bm));
  EXPECT_EQ(bm.bmWidth, 12);
  EXPECT_EQ(bm.bmHeight, 12);
  DeleteObject(bitmap);
  // An id that was never registered (9135) and bytes that are not an image (9136) both give
  // nullptr.
  EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCE(9135)), nullptr);
  const char junk[] = "not an image";
  KrvRegisterResource("BITMAP", 9136, junk, sizeof junk);
  EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCE(9136)), nullptr);
}

}  // namespace
