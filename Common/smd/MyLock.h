// Recursive POSIX mutex: the holding thread may take it again and releases it as often as it took it.
#pragma once

#include <pthread.h>

class MyLock
{
public:
    MyLock();
    ~MyLock();
    MyLock(const MyLock&) = delete;
    MyLock& operator=(const MyLock&) = delete;

    int lock();
    int unlock();

private:
    pthread_mutexattr_t m_attr;
    pthread_mutex_t m_mutex;
};
