/*
 * Creates the survey service, hands it the persistent data through InitLasSurveyVersion and only
 * then registers it, so a lookup finds it already initialised.
 */
#include "services/survey/SurveyStart.h"

#include "framework/GameServices.h"
#include "persistent-data/IPersistentData.h"
#include "services/survey/SurveyService.h"

namespace Cretavale
{

engine::Task<void> StartSurvey()
{
    auto survey = std::make_shared<SurveyService>();
    survey->InitLasSurveyVersion(ServiceLocator::GameServices::GetService<QuillGames::Persistence::IPersistentData>());
    ServiceLocator::GameServices::RegisterService<SurveyService>(survey);
    co_return;
}

} // namespace Cretavale
