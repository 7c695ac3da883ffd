// The classic showroom and the coin shop: ownership over "car1" to "car6", buying with coins,
// and the two 500000-coin purchases.
#include <climits>

#include "tests/classic_menu/classic_fixture.h"

namespace {

using classic_test::ClassicMenu;

// The tests act on selection() and shop() only after open_selection() or open_shop(), because
// those panels start in the frame that the helper runs. Ownership is checked through the stored
// keys as well as through what the panels show.
class Showroom : public ClassicMenu {
 protected:
  // A fresh classic run with a name: cars 2 to 6 locked, 100 coins.
  void SetUp() override {
    ClassicMenu::SetUp();
    open_menu();
    menu().setusername();
  }
  void open_selection() {
    menu().carselection();
    menu().setatate(1);
    frames(1);  // the selection starts when its panel first shows
  }
  void open_shop() {
    menu().shop();
    frames(1);
  }
  bool shown(int car) { return selection().cars[car]->active_self(); }
  // This reads the sound child's own flag, so it can be checked apart from whether the car itself
  // is shown.
  bool car_sounds(int car) { return vehicle::sound_child(*selection().cars[car])->active_self(); }
};

TEST_F(Showroom, TheFirstCarIsOwnedAndALockedCarOffersTheBuyButton) {
  prefs::set_int("selectedcar", 0);
  open_selection();
  EXPECT_TRUE(shown(0));
  // The fallback of -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(prefs::get_int("selectedcar", -1), 0);
  EXPECT_TRUE(selection().conti->active_self());
  EXPECT_FALSE(selection().buybutton->active_self());
  EXPECT_FALSE(car_sounds(0));
  EXPECT_EQ(selection().price->text, "0");

  selection().selectcar(3);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(shown(i), i == 3) << i;
  EXPECT_TRUE(selection().buybutton->active_self());
  EXPECT_FALSE(selection().conti->active_self());
  // Looking at a locked car must not change the car to race with, so the 0 from opening the
  // selection stays stored.
  EXPECT_EQ(prefs::get_int("selectedcar", -1), 0);
  EXPECT_FALSE(car_sounds(3));
  EXPECT_EQ(selection().price->text, std::to_string(selection().prices[3]));
}

TEST_F(Showroom, AnOwnedCarIsStoredAsTheCarToRaceWith) {
  // Keys count from one and cars from zero: "car5" belongs to cars[4], and owning it is stored as
  // the index, 4. A locked car's key holds 100.
  prefs::set_int("car5", 4);
  open_selection();
  selection().selectcar(4);
  EXPECT_EQ(prefs::get_int("selectedcar"), 4);
  EXPECT_EQ(car_selection::selectedcar, 4);
  EXPECT_TRUE(selection().conti->active_self());
}

TEST_F(Showroom, ACarIndexOutsideTheCarsShowsTheNearestCar) {
  open_selection();
  // 9 and -1 fall off either end of 0..5. INT_MIN is the extreme at which negating or subtracting
  // before the range check would overflow.
  const struct {
    int num, car;
    const char* line;
  } cases[] = {{9, 5, "car_selection.selectcar: car 9 is outside 0..5; using 5"},
               {-1, 0, "car_selection.selectcar: car -1 is outside 0..5; using 0"},
               {INT_MIN, 0, "car_selection.selectcar: car -2147483648 is outside 0..5; using 0"}};
  for (const auto& c : cases) {
    selection().selectcar(c.num);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(shown(i), i == c.car) << c.num;
    // Each case has its own line, so a count of one means that the call reported the bad index
    // exactly once.
    EXPECT_EQ(engine::log().count(c.line), 1u);
  }
}

TEST_F(Showroom, AStoredCarOutsideTheCarsOpensOnTheNearestCar) {
  // 42 is brought down to 5. That car is locked in a fresh run, so the buy button shows.
  prefs::set_int("selectedcar", 42);
  open_selection();
  EXPECT_TRUE(shown(5));
  EXPECT_TRUE(selection().buybutton->active_self());
}

TEST_F(Showroom, BuyingTheShownCarWithExactlyItsPrice) {
  open_selection();
  selection().selectcar(2);
  // The coins are stored after the panel has opened, so the purchase has to read the purse when
  // buy is pressed. Holding exactly the price is enough and leaves 0.
  prefs::set_int("coin", selection().prices[2]);
  // Clicking the component instead of calling buycar() also checks that the button is wired to the
  // purchase.
  EXPECT_TRUE(selection().buybutton->get_component<ui::Button>()->click());
  EXPECT_EQ(coin(), 0);
  EXPECT_EQ(menu().coin_txt->text, "0");
  EXPECT_EQ(prefs::get_int("car3"), 2);
  EXPECT_EQ(prefs::get_int("selectedcar"), 2);
  EXPECT_TRUE(selection().conti->active_self());
  EXPECT_FALSE(selection().buybutton->active_self());

  // Owned now: pressing buy again (or buying it in the shop) costs nothing.
  prefs::set_int("coin", 50000);
  selection().buycar();
  EXPECT_EQ(coin(), 50000);
}

TEST_F(Showroom, TooFewCoinsOrTheFirstCarBuyNothing) {
  open_selection();
  selection().selectcar(1);
  // One coin short is the nearest refusal: the popup opens, the coins stay, and "car2" keeps its
  // locked value of 100.
  prefs::set_int("coin", selection().prices[1] - 1);
  selection().buycar();
  EXPECT_TRUE(selection().pop->active_self());
  EXPECT_EQ(coin(), selection().prices[1] - 1);
  EXPECT_EQ(prefs::get_int("car2"), 100);

  // The popup is still open from the refusal above, so it is closed here for the loop to notice if
  // it opens again.
  selection().pop->set_active(false);
  prefs::set_int("coin", 100000);
  // Index 0 is the car owned from the start, and 6 and -1 lie just outside 0..5. With coins to
  // spare, all three must be ignored without a charge or a popup.
  for (int index : {0, 6, -1}) {
    selection().SetIndex(index);
    selection().buycar();
    EXPECT_EQ(coin(), 100000) << index;
    EXPECT_FALSE(selection().pop->active_self()) << index;
  }
}

TEST_F(Showroom, TheShopSellsACarForExactlyItsPriceAndRemembersIt) {
  open_shop();
  prefs::set_int("coin", shop().prices[1]);
  shop().buycar(1);
  EXPECT_EQ(coin(), 0);
  EXPECT_EQ(menu().coin_txt->text, "0");
  // The shop stores the same mark as the showroom: car index 1 is kept as 1 under "car2".
  EXPECT_EQ(prefs::get_int("car2"), 1);
  EXPECT_FALSE(shop().buybutton[1]->interactable);
  EXPECT_TRUE(shop().buybutton[2]->interactable);

  // The menu and shop are opened afresh, so the disabled button has to come from the stored
  // purchase and not from the click before.
  open_menu();
  open_shop();
  EXPECT_FALSE(shop().buybutton[1]->interactable);
  EXPECT_TRUE(shop().buybutton[2]->interactable);
}

TEST_F(Showroom, TheShopSellsNothingForTooFewCoinsOrAnUnknownCar) {
  open_shop();
  prefs::set_int("coin", shop().prices[4] - 1);
  shop().buycar(4);
  EXPECT_TRUE(shop().popup->active_self());
  EXPECT_EQ(coin(), shop().prices[4] - 1);
  EXPECT_EQ(prefs::get_int("car5"), 100);
  EXPECT_TRUE(shop().buybutton[4]->interactable);

  shop().popup->set_active(false);
  prefs::set_int("coin", 1000000);
  // An unknown index is ignored without the popup, which is kept for a lack of coins. INT_MAX and
  // -3 would read outside the prices if the index were used before its check.
  for (int index : {0, 6, -3, INT_MAX}) {
    shop().buycar(index);
    EXPECT_EQ(coin(), 1000000) << index;
    EXPECT_FALSE(shop().popup->active_self()) << index;
  }
}

TEST_F(Showroom, ACarBoughtInTheShowroomIsNotSoldAgainInTheShop) {
  open_shop();  // the shop started while car 3 was still locked
  menu().shop();
  open_selection();
  selection().selectcar(3);
  prefs::set_int("coin", 30000);
  selection().buycar();
  const int after = coin();
  EXPECT_EQ(after, 30000 - selection().prices[3]);
  // This shop set up its buttons before the showroom sale, so buycar() has to look at the stored
  // ownership again. It charges nothing and disables the outdated button.
  shop().buycar(3);
  EXPECT_EQ(coin(), after);
  EXPECT_FALSE(shop().buybutton[3]->interactable);
}

TEST_F(Showroom, UnlockEverythingCostsFiveHundredThousand) {
  open_shop();
  prefs::set_int("coin", 499999);
  shop().unlockall();
  EXPECT_TRUE(shop().popup->active_self());
  EXPECT_EQ(coin(), 499999);
  EXPECT_EQ(prefs::get_int("unlockall"), 0);
  EXPECT_TRUE(shop().unlockall_coin->interactable);

  prefs::set_int("coin", 500000);
  shop().unlockall();
  EXPECT_EQ(coin(), 0);
  EXPECT_EQ(menu().coin_txt->text, "0");
  EXPECT_EQ(prefs::get_int("unlockall"), 2);
  // Each car gets the value that a single purchase would store, from "car2" = 1 to "car6" = 5, so
  // the showroom needs no special case for the big purchase.
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(prefs::get_int("car" + std::to_string(k + 1)), k);
  EXPECT_EQ(prefs::get_int("l1"), 4);
  EXPECT_EQ(prefs::get_int("l2"), 4);
  EXPECT_FALSE(shop().unlockall_coin->interactable);

  // Every car of the showroom is owned now.
  open_selection();
  for (int car = 0; car < 6; ++car) {
    selection().selectcar(car);
    EXPECT_TRUE(selection().conti->active_self()) << car;
  }
}

TEST_F(Showroom, RemoveAdvertsIsRememberedByTheNextShop) {
  open_shop();
  // 650000 - 500000 leaves 150000, which shows that the price is subtracted and the purse is not
  // just emptied.
  prefs::set_int("coin", 650000);
  shop().removeads();
  EXPECT_EQ(coin(), 150000);
  EXPECT_EQ(prefs::get_int("removeads"), 2);
  EXPECT_FALSE(shop().remov_coin->interactable);

  open_menu();
  open_shop();
  EXPECT_FALSE(shop().remov_coin->interactable);
  // The two big purchases are remembered separately, so removing adverts leaves the unlock button
  // usable.
  EXPECT_TRUE(shop().unlockall_coin->interactable);
}

TEST_F(Showroom, BigPurchasesNearTheIntLimitsNeverWrap) {
  open_shop();
  prefs::set_int("coin", INT_MAX);
  shop().removeads();
  EXPECT_EQ(coin(), INT_MAX - 500000);
  // Subtracting 500000 from INT_MIN before comparing would overflow and could look like a large
  // positive balance. The purchase must be refused by the comparison, with the purse unchanged.
  prefs::set_int("coin", INT_MIN);
  shop().unlockall();
  EXPECT_EQ(coin(), INT_MIN);
  EXPECT_TRUE(shop().popup->active_self());
  EXPECT_EQ(prefs::get_int("unlockall"), 0);
}

}  // namespace
