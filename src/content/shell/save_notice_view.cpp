#include "content/shell/save_notice_view.h"

#include "content/look.h"
#include "content/ui_kit.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_builder.h"
#include "ui/save_notice.h"

using namespace platform;

namespace content::shell {

SaveNotice& BuildSaveNotice(Scene& s, Transform& canvas) {
    // The notice itself stays active (it watches the store); only the banner shows and hides.
    RectTransform& holder = CreateUIRect(s, "SaveNotice", canvas, vec2(0));
    holder.StretchToParent();
    SaveNotice& notice = holder.sceneObject().AddComponent<SaveNotice>();

    // Below the top bar (balances, level badge), where it hides nothing the player needs.
    RectTransform& banner = CreateUIRect(s, "Banner", holder, vec2(2200, 460));
    ui::Place(banner, vec2(0.5f, 1), vec2(0, -1230), vec2(2200, 460));
    Image& card = ui::Card(s, banner, vec2(0), vec2(2200, 460), palette::kUiDark);
    card.color.a = 0.94f;
    Image& edge = ui::Card(s, banner, vec2(0, -212), vec2(2100, 22), palette::kUiRed);
    edge.raycastTarget = false;
    TextLabel& text =
        ui::Label(s, banner, "Text", "", vec2(0, 12), vec2(2060, 400), 120, palette::kGold);
    text.alignment = TextAlignment::MiddleCenter;
    text.wordWrap = true;
    notice.banner = &banner.sceneObject();
    notice.text = &text;
    banner.sceneObject().SetActive(false);
    return notice;
}

}  // namespace content::shell
