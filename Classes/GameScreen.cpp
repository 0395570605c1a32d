/*
 * Passes released keys from the event dispatcher to onKeyReleased, which answers Back alone by
 * calling onBackKey; the listener is tied to this layer.
 */
#include "GameScreen.h"

#include "engine/Director.h"
#include "engine/EventListener.h"

void GameScreen::listenForKeys() {
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) { onKeyReleased(key); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(keys.get(), this);
}

void GameScreen::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back) onBackKey();
}
