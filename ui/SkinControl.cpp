/*
 * Constructing a control fetches the skin manager's default font, creating the manager first.
 */
#include "ui/SkinControl.h"

#include "ui/SkinManager.h"

ISkinControl::ISkinControl() { m_hFont = CSkinManager::GetInstance()->GetDefaultFont(); }

ISkinControl::~ISkinControl() { m_nReserved2 = 0; }
