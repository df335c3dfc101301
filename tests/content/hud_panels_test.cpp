// The level's panels as the authored scene builds them.
#include "content/shell/level_fixture.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

#include <gtest/gtest.h>

namespace {

using platform::UIDrawItem;

class HudPanels : public shell_tests::LevelFixture {};

// The prize coins scatter across the middle of the screen, where the count is: they fly under
// the prize row, so the number stays readable while it counts up.
TEST_F(HudPanels, ThePrizeCountIsDrawnOverTheCoinsThatFlyFromIt) {
    Load();
    ASSERT_TRUE(ui->prizeMoneyText && ui->prizeIconLayer);
    ui->OpenRewardPanel();
    world.StepSeconds(1.0f);  // the count-up has begun and the coins are out

    const platform::UIDrawList& list = world.engine().ui().BuildDrawList();
    long countAt = -1;
    std::vector<long> coinsAt;
    for (size_t i = 0; i < list.items.size(); ++i) {
        const UIDrawItem& item = list.items[i];
        if (item.text == ui->prizeMoneyText.get()) countAt = static_cast<long>(i);
        if (item.image && item.image->transform().parent() == ui->prizeIconLayer.get())
            coinsAt.push_back(static_cast<long>(i));
    }
    ASSERT_GE(countAt, 0) << "the count is drawn";
    ASSERT_FALSE(coinsAt.empty()) << "coins are in flight";
    for (long at : coinsAt) EXPECT_LT(at, countAt);
    EXPECT_EQ(ui->prizeMoneyText->text.substr(0, 1), "+");
}

}  // namespace
