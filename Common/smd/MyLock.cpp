/*
 * Wraps one pthread mutex made recursive through its attribute object; lock and unlock return the
 * pthread status code as they get it.
 */
#include "MyLock.h"

MyLock::MyLock()
{
    pthread_mutexattr_init(&m_attr);
    pthread_mutexattr_settype(&m_attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &m_attr);
}

MyLock::~MyLock()
{
    pthread_mutex_destroy(&m_mutex);
    pthread_mutexattr_destroy(&m_attr);
}

int MyLock::lock()
{
    return pthread_mutex_lock(&m_mutex);
}

int MyLock::unlock()
{
    return pthread_mutex_unlock(&m_mutex);
}
