/*
 * Checks how the local store client answers a purchase: after the choice is made, at the next
 * update, and once. The mode in StoreSetting decides whether a sheet waits for confirm or cancel
 * or the result is settled without the player. Purchases go through the fixture's buy, which
 * gathers the answers in results and passes a token that stands for the listener's life.
 */
#include "platform/services/LocalStoreClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/StoreSetting.h"
#include "platform/system/EventLog.h"

namespace {

using engine::LocalStoreClient;
using engine::StoreClient;
using engine::StoreSetting;
using PurchaseResult = StoreClient::Result;

class LocalStoreClientTest : public ::testing::Test {
protected:
    void buy(const std::string& product) {
        // The callback writes into this fixture, and the token tells the client whether the
        // listener is still there to be called.
        client.purchase(product, token, [this](PurchaseResult result) { results.push_back(result); });
    }

    engine::EventLog events;
    StoreSetting setting;
    // Holds pointers to the log and the setting, so both are declared before it and outlive it.
    LocalStoreClient client{&events, &setting};
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::vector<PurchaseResult> results;
};

// How a purchase ends in each mode of the store, and what the player does on its sheet.
struct AnswerCase {
    const char* name;
    StoreSetting::Mode mode;
    bool sheetShown;
    // Called only when sheetShown is true.
    void (*onSheet)(LocalStoreClient&);  // the player's button, where the sheet is shown
    PurchaseResult result;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

void pressConfirm(LocalStoreClient& store) {
    store.confirm();
}
void pressCancel(LocalStoreClient& store) {
    store.cancel();
}
// Fills the button slot of the modes that show no sheet; the test does not call it for them.
void pressNothing(LocalStoreClient&) {}

class AnswerTest : public LocalStoreClientTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, APurchaseIsAnsweredOnceAtTheNextUpdateAfterItsAnswer) {
    const AnswerCase& c = GetParam();
    setting.set(c.mode);
    buy("coinpack0");
    EXPECT_TRUE(client.isPurchasing());
    EXPECT_EQ(client.sheetProduct(), c.sheetShown ? std::optional<std::string>("coinpack0") : std::nullopt);
    EXPECT_TRUE(results.empty()) << "never answered from inside purchase()";
    if (c.sheetShown) {
        // An update with the sheet open must not settle the purchase; only the button pressed
        // afterwards may.
        client.update();
        EXPECT_TRUE(results.empty()) << "the sheet waits for the player";
        c.onSheet(client);
    }
    client.update();
    // The second update would reveal an answer that is delivered twice.
    client.update();
    EXPECT_EQ(results, std::vector<PurchaseResult>{c.result});
    EXPECT_FALSE(client.isPurchasing());
    EXPECT_EQ(client.sheetProduct(), std::nullopt);
    // Holds both entries of the purchase: the first is written for the request, the second for its
    // end.
    const auto finished = events.entriesOfType("purchase");
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0].at("event"), "asked");
    EXPECT_EQ(finished[1].at("event"), "finished");
    EXPECT_EQ(finished[1].at("product"), "coinpack0");
    EXPECT_EQ(finished[1].at("result"), std::string(StoreClient::toString(c.result)));
}

INSTANTIATE_TEST_SUITE_P(Modes, AnswerTest,
                         ::testing::Values(AnswerCase{"AskedAndConfirmed", StoreSetting::Mode::Ask, true,
                                                      pressConfirm, PurchaseResult::Purchased},
                                           AnswerCase{"AskedAndCancelled", StoreSetting::Mode::Ask, true,
                                                      pressCancel, PurchaseResult::Cancelled},
                                           AnswerCase{"Approved", StoreSetting::Mode::Approve, false,
                                                      pressNothing, PurchaseResult::Purchased},
                                           AnswerCase{"Cancelled", StoreSetting::Mode::Cancel, false,
                                                      pressNothing, PurchaseResult::Cancelled},
                                           AnswerCase{"Failed", StoreSetting::Mode::Fail, false, pressNothing,
                                                      PurchaseResult::Failed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalStoreClientTest, AnAskedPurchaseWaitsAsLongAsThePlayerDoesAndTakesTheFirstButtonOnly) {
    // No mode is set here, so the test also relies on a fresh StoreSetting asking the player.
    buy("coinpack1");
    for (int frame = 0; frame < 100; ++frame) client.update();
    EXPECT_TRUE(results.empty());
    // Both buttons are pressed before any update, so the first choice must already be fixed before
    // it is delivered.
    client.cancel();
    client.confirm();  // a second tap after the first answer changes nothing
    client.update();
    EXPECT_EQ(results, std::vector<PurchaseResult>{PurchaseResult::Cancelled});
}

TEST_F(LocalStoreClientTest, ASecondPurchaseWhileOneIsOpenFailsAndLeavesTheFirstAsking) {
    buy("coinpack0");
    buy("coinpack4");
    client.update();
    // The refusal of coinpack4 arrives at the next update like any other answer, ahead of the
    // purchase that was opened first. The sheet must still show coinpack0, or the player would
    // confirm the wrong product.
    EXPECT_EQ(results, std::vector<PurchaseResult>{PurchaseResult::Failed});
    EXPECT_EQ(client.sheetProduct(), "coinpack0");
    client.confirm();
    client.update();
    EXPECT_EQ(results, (std::vector<PurchaseResult>{PurchaseResult::Failed, PurchaseResult::Purchased}));
}

TEST_F(LocalStoreClientTest, AListenerGoneBeforeTheAnswerHearsNothing) {
    buy("coinpack2");
    client.confirm();
    // The purchase is already confirmed but not yet answered. Dropping the token here silences the
    // callback, yet the update must still close the purchase, or later ones would be refused as
    // overlapping.
    token.reset();
    client.update();
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(client.isPurchasing());
}

}  // namespace
