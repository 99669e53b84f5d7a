// Holds the engine's recursive memory lock for its scope.
#pragma once

class CsmdApi;

class AccessLock
{
public:
    // A null engine is a programming error: reports the failed check and stops the program.
    explicit AccessLock(CsmdApi* pCsmdApi);
    ~AccessLock();
    AccessLock(const AccessLock&) = delete;
    AccessLock& operator=(const AccessLock&) = delete;

private:
    CsmdApi* m_api;
};
