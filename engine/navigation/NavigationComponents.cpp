/*
 * Ties scene field names to members of the three navigation components by plain member pointers.
 * No setter is named here, unlike in the collider registration, which goes through Property.
 */
#include "engine/navigation/NavigationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/navigation/NavFloor.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavObstacle.h"

namespace Engine {

void RegisterNavigationComponents(ComponentRegistry& registry) {
    // Runtime state such as m_CrowdIndex, m_Motion and m_LastPosition is left out:
    // NavigationSystem sets it when the agent registers or enters the crowd.
    registry.Register<NavMeshAgent>("NavMeshAgent")
        .Field("m_Speed", &NavMeshAgent::m_Speed)
        .Field("m_Acceleration", &NavMeshAgent::m_Acceleration)
        .Field("m_AngularSpeed", &NavMeshAgent::m_AngularSpeed)
        .Field("m_StoppingDistance", &NavMeshAgent::m_StoppingDistance)
        .Field("m_Radius", &NavMeshAgent::m_Radius)
        .Field("m_Height", &NavMeshAgent::m_Height)
        .Field("m_UpdateRotation", &NavMeshAgent::m_UpdateRotation)
        .Field("m_ObstacleAvoidance", &NavMeshAgent::m_ObstacleAvoidance);
    registry.Register<NavFloor>("NavFloor").Field("m_Size", &NavFloor::m_Size);
    registry.Register<NavObstacle>("NavObstacle")
        .Field("m_Size", &NavObstacle::m_Size)
        .Field("m_Center", &NavObstacle::m_Center);
}

}  // namespace Engine
