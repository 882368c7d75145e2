// The "publisher" section of --dump-state: the consent screen, the adverts and the rating prompt
// as a player would see them. Accounts never appear in it.
#pragma once

namespace gridhold::PublisherStateDump {

void Register();

}  // namespace gridhold::PublisherStateDump
