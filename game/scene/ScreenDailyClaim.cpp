// The daily-reward claim pop-up: the day's reward large, with its details and the claim buttons.
#include "game/scene/ScreenDaily.h"
#include "game/ui/DailyRewardController.h"
#include "game/ui/EarningCollector.h"
#include "game/ui/EarningsHeader.h"
#include "game/ui/PopUp.h"
#include "game/ui/PopUpViewParts.h"
#include "game/ui/UIController.h"
#include "game/ui/UiBuild.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace Quillon::ScreenDaily {

using namespace platform;
using namespace PopUpLook;
using UiBuild::AddImage;
using UiBuild::AddText;
using UiBuild::Rect;

// The calendar has to be built first, or the pop-up gets no link to it. The collectors need both
// ends to exist, the header's counters and the plain claim button, so they are made after the
// buttons.
void BuildClaimPopUp(Transform& popUps, const EarningsHeader& header, UIController& controller) {
  PopUp& popUp = MakePopUp(popUps, "DailyRewardClaimPopUp", static_cast<int>(PopUpType::DailyRewardClaim), true);
  RectTransform& card = MakeCard(popUp, {900, 1240}, -20, "DAILY REWARD");
  MakeCloseButton(popUp, card);
  Transform& body = card.transform();

  popUp.dailyRewardDayTxt = &MakeLabel(body, "DayTxt", {0, 480}, {600, 70}, "DAY 1", 52, kMuted);
  RectTransform& glow = Rect("Glow", body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 250}, {480, 420});
  AddImage(glow, Sprites::SoftCircle(), Color::Hex(0xffd84a, 0.7f));
  RectTransform& icon = Rect("DailyRewardIcon", body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 250}, {280, 280});
  popUp.dailyRewardIcon = &AddImage(icon, Sprites::White(), Color::White());
  popUp.dailyRewardIcon->setPreserveAspect(true);
  popUp.dailyRewardTitleTxt = &MakeLabel(body, "TitleTxt", {0, 60}, {760, 100}, "", 76, kTitle, true);
  RectTransform& well = Rect("DetailWell", body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -110}, {780, 220});
  AddImage(well, Sprites::RoundedPanel(), kWell, ImageType::Sliced).setBorderScale(0.6f);
  popUp.dailyRewardDetailTxt = &MakeLabel(well.transform(), "DetailTxt", {0, 0}, {720, 200}, "", 44, kInk);
  popUp.dailyRewardDetailTxt->setLineSpacing(1.1f);

  // Measured from the card's centre, this button covers -430 to -550 and the doubled claim above
  // it -255 to -405, which leaves 25 between them and 70 down to the card's edge at -620.
  Button& plain = MakeBigButton(popUp, body, "ClaimDRBtn", {0, -490}, {460, 120}, kGreen, "CLAIM", 52);
  Button& video = MakeBigButton(popUp, body, "ClaimDRRVBtn", {0, -330}, {640, 150}, kBlue, "CLAIM x2", 60);
  MakeIcon(video.transform(), Icon::Video, {-230, 0}, 96);
  // Stands exactly where the video button stands, so with both visible the ticket would cover the
  // video; show one of them at a time.
  Button& ticket = MakeBigButton(popUp, body, "ClaimDRTicketBtn", {0, -330}, {640, 150}, kOrange, "CLAIM x2", 60);
  MakeIcon(ticket.transform(), Icon::Ticket, {-230, 0}, 96);
  // Kept in the order plain, video, ticket; the list has no other mark to tell them apart.
  popUp.dailyRewardClaimButtons = {&plain, &video, &ticket};
  // Without a calendar the link is left as it was, and the pop-up is still built in full.
  if (controller.dailyRewardController)
    popUp.dailyRewardController = controller.dailyRewardController->GetComponent<DailyRewardController>();

  // All three collectors are given the plain button's rectangle as their start. The card currency
  // goes with the header's ticket collector.
  RectTransform& from = RectOf(plain.gameObject());
  popUp.earningCollectors = {
      &MakeCollector(popUp.transform(), "GoldCollector", Currency::Gold, header.goldCollector, &from),
      &MakeCollector(popUp.transform(), "GemCollector", Currency::Gem, header.gemCollector, &from),
      &MakeCollector(popUp.transform(), "CardCollector", Currency::Card, header.ticketCollector, &from)};
  FinishPopUp(popUp);
}

}  // namespace Quillon::ScreenDaily
