/*
 * Checks what a support request carries and how support mail links are built. Opening the desk
 * matches the template's "name,id" lines with the fields the provider offers, and the fake desk
 * records the result. Mail links are read back from the URLs the system was asked to open.
 */
#include "kit/core/support.h"

#include "app/services/support.h"
#include "engine/io/resources.h"
#include "platform/device.h"
#include "tests/support/app_test.h"

namespace Corvane {
namespace {

using Platform::SupportDesk;
using Platform::System;
using testing::ElementsAre;

using SupportTest = Testing::AppTest;

TEST_F(SupportTest, ARequestCarriesOnlyTheFieldsThatTheTemplateListsAndTheProviderHas) {
  // Empty pieces are skipped, so ",Device,,200," still means Device with id 200. OS has no id and
  // IDFA has one that is not a number, so neither is sent.
  Resources::Override("Zendesk", R"({"customFields": "Subject,100\n\n,Device,,200,\nColour,300\nOS\nIDFA,x\n,"})");
  ZendeskManager::OpenSupport();
  // Ignored because the desk is already open, hence the single request below.
  ZendeskManager::OpenSupport();
  EXPECT_TRUE(ZendeskManager::Get().IsZendeskOpen);
  RunFrames(2);

  EXPECT_FALSE(ZendeskManager::Get().IsZendeskOpen);
  ASSERT_EQ(SupportDesk::Get().sentRequests.size(), 1u);
  EXPECT_EQ(SupportDesk::Get().sentRequests[0], (Platform::HiddenFields{{200, Platform::Device::Get().model}}));
  EXPECT_TRUE(Logged("Can't find field 'Colour'"));
  EXPECT_FALSE(Logged("'Subject'"));
}

TEST_F(SupportTest, TheShippedTemplateListsEveryFieldOfTheGame) {
  const auto provider = std::make_shared<Kestrel::CustomZendeskDataProvider>();
  ZendeskManager::Get().ZendeskDataProvider = provider;
  ZendeskManager::OpenSupport();
  RunFrames(2);
  // A field added to the provider without a line in the shipped template makes these counts
  // differ.
  EXPECT_EQ(SupportDesk::Get().sentRequests.at(0).size(), provider->GetFields().size());
}

TEST_F(SupportTest, MailAddressesEscapeTheirParts) {
  EmailHelper::SendEmail("a@b.invalid", "Two words", "1+1&x");
  EmailHelper::SendEmail("a@b.invalid", "", "Hi");
  // Escapes may use either case for hex digits, so the first link is compared without regard to
  // case. An empty subject is left out together with its separator.
  EXPECT_THAT(System::Get().openedUrls,
              ElementsAre(testing::StrCaseEq("mailto:a@b.invalid?subject=Two%20words&body=1%2B1%26x"),
                          "mailto:a@b.invalid?body=Hi"));

  SupportConfig::Instance().SendEmailToSupport();
  EXPECT_THAT(System::Get().openedUrls.back(), testing::HasSubstr("?subject=Quendrix%20Support&body="));
  EXPECT_THAT(Kestrel::GetSupportEmailBodyQry::Execute(), testing::HasSubstr("%201080x1920%20420%20dpi"));
}

}  // namespace
}  // namespace Corvane
