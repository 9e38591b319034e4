// The dialog texts in four languages; every table has every key, so no dialog ever shows a raw key.
#include "data/Strings.h"

#include "core/Log.h"
#include "core/Plist.h"
#include "data/Languages.h"

namespace assetgen {
namespace {

// key, English, Spanish, Portuguese, Russian
struct Row {
  // Name the text is looked up by, written as it stands into the property lists. It must be
  // unique: the tables are plain sequences that do not reject a repeated key, so a second row with
  // the same key would be written as a second entry. Renaming one of the keys listed in
  // `kToolkitKeys` means changing it there too, because the two are matched by spelling.
  const char* key;
  // Indexed like `kLanguageFolders`, so the position alone decides the language: text[0] goes to
  // the english folder and text[3] to the russian one. A fifth text does not compile, but a row
  // with fewer than four does: the missing places become null pointers, and building a string from
  // one is undefined behaviour. Adding a language therefore means raising `kLanguageCount`, adding
  // its folder and giving every row here another text.
  const char* text[kLanguageCount];
};

const Row kRows[] = {
    {"rate_title", {"Enjoying Blockgrid?", "¿Te gusta Blockgrid?", "Está gostando do Blockgrid?", "Нравится Blockgrid?"}},
    {"rate_tip",
     {"If you enjoy playing, please take a moment to rate the game. Thank you for your support!",
      "Si te gusta jugar, tómate un momento para valorar el juego. ¡Gracias por tu apoyo!",
      "Se você gosta de jogar, reserve um momento para avaliar o jogo. Obrigado pelo apoio!",
      "Если вам нравится игра, пожалуйста, оцените её. Спасибо за поддержку!"}},
    {"rate", {"Rate", "Valorar", "Avaliar", "Оценить"}},
    {"rate_text_1", {"Hate it", "No me gusta nada", "Odiei", "Ужасно"}},
    {"rate_text_2", {"Don't like it", "No me gusta", "Não gostei", "Не нравится"}},
    {"rate_text_3", {"It's OK", "Está bien", "É razoável", "Нормально"}},
    {"rate_text_4", {"Like it", "Me gusta", "Gostei", "Нравится"}},
    {"rate_text_5", {"Love it!", "¡Me encanta!", "Adorei!", "Обожаю!"}},
    {"thanks",
     {"Thank you! Your five stars help us make the game even better.",
      "¡Gracias! Tus cinco estrellas nos ayudan a mejorar el juego.",
      "Obrigado! Suas cinco estrelas nos ajudam a melhorar o jogo.",
      "Спасибо! Ваши пять звёзд помогают нам делать игру лучше."}},
    {"improve", {"What should we improve?", "¿Qué deberíamos mejorar?", "O que devemos melhorar?", "Что нам улучшить?"}},
    {"feedback_text_1",
     {"The game is too hard", "El juego es demasiado difícil", "O jogo é difícil demais", "Игра слишком сложная"}},
    {"feedback_text_2", {"The game is too easy", "El juego es demasiado fácil", "O jogo é fácil demais", "Игра слишком простая"}},
    {"feedback_text_3", {"Too many ads", "Demasiados anuncios", "Anúncios demais", "Слишком много рекламы"}},
    {"feedback_text_4",
     {"I want more game modes", "Quiero más modos de juego", "Quero mais modos de jogo", "Хочу больше режимов"}},
    {"feedback_text_5", {"Something else", "Otra cosa", "Outra coisa", "Другое"}},
    {"thanks_for_feedback",
     {"Thank you for your feedback! We will keep making the game better.",
      "¡Gracias por tu opinión! Seguiremos mejorando el juego.",
      "Obrigado pela sua opinião! Vamos continuar melhorando o jogo.", "Спасибо за отзыв! Мы продолжим улучшать игру."}},
    {"close", {"Close", "Cerrar", "Fechar", "Закрыть"}},
    {"key_help",
     {"Keys: 1 2 3 or Tab pick a piece, arrows move it, Enter places, Esc puts it back, P pauses, F1 help",
      "Teclas: 1 2 3 o Tab eligen pieza, flechas la mueven, Intro la coloca, Esc la devuelve, P pausa, F1 ayuda",
      "Teclas: 1 2 3 ou Tab escolhem a peça, setas a movem, Enter coloca, Esc devolve, P pausa, F1 ajuda",
      "Клавиши: 1 2 3, Tab — фигура, стрелки — сдвиг, Enter — поставить, Esc — вернуть, P — пауза, F1 — справка"}},
    {"key_help_turn", {"R turns", "R gira", "R gira", "R — повернуть"}},
    {"key_help_undo", {"Ctrl+Z undoes", "Ctrl+Z deshace", "Ctrl+Z desfaz", "Ctrl+Z — отменить ход"}},
    {"new_game_title", {"New game?", "¿Partida nueva?", "Nova partida?", "Новая игра?"}},
    {"new_game_text",
     {"The game in progress ends here.", "La partida en curso termina aquí.", "A partida em andamento termina aqui.",
      "Текущая игра на этом закончится."}},
    {"yes", {"Yes", "Sí", "Sim", "Да"}},
    {"no", {"No", "No", "Não", "Нет"}},
    // the settings dialog
    {"settings_title", {"Settings", "Ajustes", "Configurações", "Настройки"}},
    {"settings_sound", {"Sound", "Sonido", "Som", "Звук"}},
    {"settings_vibration", {"Vibration", "Vibración", "Vibração", "Вибрация"}},
    {"settings_fullscreen", {"Fullscreen", "Pantalla completa", "Tela cheia", "Во весь экран"}},
    {"settings_motion", {"Reduced motion", "Menos movimiento", "Menos movimento", "Меньше движения"}},
    {"settings_key_help", {"Key reminders", "Recordar teclas", "Lembrar teclas", "Подсказка клавиш"}},
    {"settings_language", {"Language", "Idioma", "Idioma", "Язык"}},
    {"settings_tutorials", {"Replay tutorials", "Repetir tutoriales", "Rever tutoriais", "Обучение снова"}},
    {"settings_tutorials_home",
     {"Tutorials are replayed from the home screen.", "Los tutoriales se repiten desde el inicio.",
      "Os tutoriais são revistos a partir do início.", "Обучение повторяется с главного экрана."}},
    {"settings_on", {"On", "Sí", "Sim", "Вкл."}},
    {"settings_off", {"Off", "No", "Não", "Выкл."}},
    // the tutorials' captions, one a step
    {"tutorial_classic_1",
     {"Drag the piece to the lit place on the board.", "Arrastra la pieza al lugar iluminado del tablero.",
      "Arraste a peça até o lugar iluminado do tabuleiro.", "Перетащите фигуру на подсвеченное место поля."}},
    {"tutorial_classic_2",
     {"Fill a row or a column: it clears and scores.", "Llena una fila o columna: se borra y suma puntos.",
      "Complete uma linha ou coluna: ela some e dá pontos.", "Заполните ряд или столбец: он исчезнет и даст очки."}},
    {"tutorial_classic_3",
     {"Clear two lines at once for more points.", "Borra dos líneas a la vez para más puntos.",
      "Apague duas linhas de uma vez para mais pontos.", "Уберите две линии сразу: очков будет больше."}},
    {"tutorial_survival_1",
     {"Clear the star's square: the star fills the gauge.", "Borra la casilla de la estrella: llena el indicador.",
      "Apague o quadrado da estrela: ela enche o medidor.", "Уберите клетку со звездой: звезда заполнит шкалу."}},
    {"tutorial_survival_2",
     {"Six stars in the gauge buy a turn of a piece.", "Seis estrellas en el indicador compran un giro.",
      "Seis estrelas no medidor compram um giro de peça.", "Шесть звёзд на шкале дают поворот фигуры."}},
    {"tutorial_survival_3",
     {"Press the turn button, then tap the piece until it fits.",
      "Pulsa el botón de giro y toca la pieza hasta que quepa.",
      "Aperte o botão de giro e toque na peça até ela caber.",
      "Нажмите кнопку поворота, затем фигуру, пока она не встанет."}},
    {"tutorial_bomb_1",
     {"A cleared bomb blasts its 3\u00a0×\u00a03 area.", "Una bomba borrada destruye su zona de 3\u00a0×\u00a03.",
      "Uma bomba apagada destrói sua área de 3\u00a0×\u00a03.", "Убранная бомба взрывает область 3\u00a0×\u00a03."}},
    {"tutorial_video",
     {"The video piece clears everything it covers.", "La pieza de vídeo borra todo lo que cubre.",
      "A peça de vídeo apaga tudo o que cobre.", "Видеофигура убирает всё, что накрывает."}},
    // the help page
    {"help_title", {"Help", "Ayuda", "Ajuda", "Справка"}},
    {"help_rules_tab", {"Rules", "Reglas", "Regras", "Правила"}},
    {"help_keys_tab", {"Keys", "Teclas", "Teclas", "Клавиши"}},
    {"help_rules",
     {"Drag a piece from the tray onto the 8\u00a0×\u00a08 board. Full rows and columns clear. The game ends when no piece "
      "in the tray fits.\n\n"
      "Points: one per square placed. A move that clears a lines scores 5·a·(a+1) more: 10 for one line, 30 for two, "
      "60 for three, 100 for four. A bomb's blast and a video piece score one per square they destroy.\n\n"
      "Classic: just these rules.\n"
      "Survival: clear a star to fill the gauge; six stars buy a turn of a piece. A 3\u00a0×\u00a03 piece that fits nowhere "
      "can become a video piece, which clears what it covers.\n"
      "Bomb: a cleared bomb blasts its 3\u00a0×\u00a03 area; bombs never end the game.",
      "Arrastra una pieza de la bandeja al tablero de 8\u00a0×\u00a08. Las filas y columnas llenas se borran. La partida "
      "termina cuando ninguna pieza de la bandeja cabe.\n\n"
      "Puntos: uno por casilla colocada. Una jugada que borra a líneas suma 5·a·(a+1) más: 10 por una línea, 30 por "
      "dos, 60 por tres, 100 por cuatro. La explosión de una bomba y la pieza de vídeo suman uno por casilla "
      "destruida.\n\n"
      "Clásico: solo estas reglas.\n"
      "Supervivencia: borra una estrella para llenar el indicador; seis estrellas compran un giro de pieza. Una "
      "pieza de 3\u00a0×\u00a03 que no cabe puede volverse pieza de vídeo, que borra lo que cubre.\n"
      "Bomba: una bomba borrada destruye su zona de 3\u00a0×\u00a03; las bombas nunca terminan la partida.",
      "Arraste uma peça da bandeja para o tabuleiro de 8\u00a0×\u00a08. Linhas e colunas cheias são apagadas. A partida "
      "acaba quando nenhuma peça da bandeja cabe.\n\n"
      "Pontos: um por quadrado colocado. Uma jogada que apaga a linhas soma mais 5·a·(a+1): 10 por uma linha, 30 "
      "por duas, 60 por três, 100 por quatro. A explosão de uma bomba e a peça de vídeo somam um por quadrado "
      "destruído.\n\n"
      "Clássico: só estas regras.\n"
      "Sobrevivência: apague uma estrela para encher o medidor; seis estrelas compram um giro de peça. Uma peça "
      "de 3\u00a0×\u00a03 que não cabe pode virar peça de vídeo, que apaga o que cobre.\n"
      "Bomba: uma bomba apagada destrói sua área de 3\u00a0×\u00a03; as bombas nunca encerram a partida.",
      "Перетащите фигуру из лотка на поле 8\u00a0×\u00a08. Заполненные ряды и столбцы исчезают. Игра кончается, когда ни "
      "одна фигура лотка не помещается.\n\n"
      "Очки: по одному за каждую клетку фигуры. Ход, убирающий a линий, даёт ещё 5·a·(a+1): 10 за одну линию, 30 за "
      "две, 60 за три, 100 за четыре. Взрыв бомбы и видеофигура дают по очку за каждую уничтоженную клетку.\n\n"
      "Классика: только эти правила.\n"
      "Выживание: уберите звезду, чтобы заполнить шкалу; шесть звёзд дают поворот фигуры. Фигура 3\u00a0×\u00a03, которой "
      "нет места, может стать видеофигурой и убрать всё под собой.\n"
      "Бомба: убранная бомба взрывает область 3\u00a0×\u00a03; бомбы никогда не заканчивают игру."}},
    {"help_keys",
     {"Keyboard\n"
      "1 2 3 or Tab: pick a piece\n"
      "Arrows or W A S D: move it, or the focus\n"
      "Enter or Space: place it, or press\n"
      "R: turn it (survival)\n"
      "Esc or Backspace: put it back; back\n"
      "P: pause\n"
      "Ctrl+Z: undo (practice)\n"
      "Ctrl+N: new game\n"
      "F1 or ?: this help\n"
      "F11 or Alt+Enter: fullscreen\n"
      "Ctrl+Q: quit (the game is saved)\n\n"
      "Game controller\n"
      "Shoulder buttons: pick a piece\n"
      "D-pad or left stick: move\n"
      "A: place, press · B: put back, back\n"
      "X: turn · Start: pause · Select: this help",
      "Teclado\n"
      "1 2 3 o Tab: elegir pieza\n"
      "Flechas o W A S D: moverla, o el foco\n"
      "Intro o Espacio: colocarla, o pulsar\n"
      "R: girarla (supervivencia)\n"
      "Esc o Retroceso: devolverla; atrás\n"
      "P: pausa\n"
      "Ctrl+Z: deshacer (práctica)\n"
      "Ctrl+N: partida nueva\n"
      "F1 o ?: esta ayuda\n"
      "F11 o Alt+Intro: pantalla completa\n"
      "Ctrl+Q: salir (la partida se guarda)\n\n"
      "Mando\n"
      "Botones superiores: elegir pieza\n"
      "Cruceta o stick izquierdo: mover\n"
      "A: colocar, pulsar · B: devolver, atrás\n"
      "X: girar · Start: pausa · Select: esta ayuda",
      "Teclado\n"
      "1 2 3 ou Tab: escolher peça\n"
      "Setas ou W A S D: movê-la, ou o foco\n"
      "Enter ou Espaço: colocá-la, ou apertar\n"
      "R: girá-la (sobrevivência)\n"
      "Esc ou Backspace: devolvê-la; voltar\n"
      "P: pausa\n"
      "Ctrl+Z: desfazer (treino)\n"
      "Ctrl+N: nova partida\n"
      "F1 ou ?: esta ajuda\n"
      "F11 ou Alt+Enter: tela cheia\n"
      "Ctrl+Q: sair (a partida é salva)\n\n"
      "Controle\n"
      "Botões de ombro: escolher peça\n"
      "Direcional ou analógico esquerdo: mover\n"
      "A: colocar, apertar · B: devolver, voltar\n"
      "X: girar · Start: pausa · Select: esta ajuda",
      "Клавиатура\n"
      "1 2 3 или Tab: выбрать фигуру\n"
      "Стрелки или W A S D: двигать фигуру или рамку\n"
      "Enter или Пробел: поставить, нажать\n"
      "R: повернуть (выживание)\n"
      "Esc или Backspace: вернуть фигуру; назад\n"
      "P: пауза\n"
      "Ctrl+Z: отменить ход (тренировка)\n"
      "Ctrl+N: новая игра\n"
      "F1 или ?: справка\n"
      "F11 или Alt+Enter: во весь экран\n"
      "Ctrl+Q: выйти (игра сохраняется)\n\n"
      "Геймпад\n"
      "Плечевые кнопки: выбрать фигуру\n"
      "Крестовина или левый стик: двигать\n"
      "A: поставить, нажать · B: вернуть, назад\n"
      "X: повернуть · Start: пауза · Select: справка"}},
    // practice, the day's puzzle and the statistics page
    {"more_title", {"More ways to play", "Más formas de jugar", "Mais formas de jogar", "Другие режимы"}},
    {"practice_title", {"Practice", "Práctica", "Treino", "Тренировка"}},
    {"mode_classic", {"Classic", "Clásico", "Clássico", "Классика"}},
    {"mode_survival", {"Survival", "Supervivencia", "Sobrevivência", "Выживание"}},
    {"mode_bomb", {"Bomb", "Bomba", "Bomba", "Бомба"}},
    {"daily_title", {"Daily puzzle", "Reto del día", "Desafio do dia", "Задача дня"}},
    {"daily_short", {"Daily", "Diario", "Diário", "День"}},
    {"daily_play", {"Play", "Jugar", "Jogar", "Играть"}},
    {"daily_again", {"Practise it", "Practicar", "Treinar", "Тренировка"}},
    {"daily_date", {"Date:", "Fecha:", "Data:", "Дата:"}},
    {"daily_seed", {"Seed:", "Semilla:", "Semente:", "Сид:"}},
    {"daily_streak", {"Days in a row:", "Días seguidos:", "Dias seguidos:", "Дней подряд:"}},
    {"daily_practice_note",
     {"Practice: only the first game of the day counts.", "Práctica: solo cuenta la primera partida del día.",
      "Treino: só conta a primeira partida do dia.", "Тренировка: засчитывается только первая игра дня."}},
    {"practice_result_note",
     {"Practice keeps no records. Undo takes back the last move, as often as you like.",
      "La práctica no guarda récords. Deshacer anula la última jugada, tantas veces como quieras.",
      "O treino não guarda recordes. Desfazer anula a última jogada, quantas vezes quiser.",
      "Тренировка не ставит рекордов. «Отменить» возвращает последний ход сколько угодно раз."}},
    {"result_score", {"Score", "Puntos", "Pontos", "Очки"}},
    {"undo", {"Undo", "Deshacer", "Desfazer", "Отменить"}},
    {"hint", {"Hint", "Pista", "Dica", "Подсказка"}},
    {"play_again", {"Again", "Otra vez", "De novo", "Ещё раз"}},
    {"home", {"Home", "Inicio", "Início", "Меню"}},
    {"stats_title", {"Statistics", "Estadísticas", "Estatísticas", "Статистика"}},
    {"stats_played", {"Games played", "Partidas jugadas", "Partidas jogadas", "Сыграно игр"}},
    {"stats_best", {"Best score", "Mejor puntuación", "Melhor pontuação", "Рекорд"}},
    {"stats_average", {"Average score", "Puntuación media", "Pontuação média", "Средний счёт"}},
    {"stats_median", {"Median score", "Puntuación mediana", "Pontuação mediana", "Медиана счёта"}},
    {"stats_lines", {"Lines cleared", "Líneas borradas", "Linhas limpas", "Убрано линий"}},
    {"stats_best_move", {"Best single move", "Mejor jugada", "Melhor jogada", "Лучший ход"}},
    {"stats_longest", {"Longest game (moves)", "Partida más larga (jugadas)", "Partida mais longa (jogadas)",
                       "Самая долгая игра (ходов)"}},
    {"stats_chart", {"Last 100 scores and the best so far", "Últimas 100 puntuaciones y el récord",
                     "Últimas 100 pontuações e o recorde", "Последние 100 результатов и рекорд"}},
    {"stats_none", {"No games yet", "Aún no hay partidas", "Ainda não há partidas", "Игр пока нет"}},
    {"stats_watch", {"Watch the best game", "Ver la mejor partida", "Ver a melhor partida", "Лучшая игра"}},
    {"saveTip",
     {"The picture was saved to your photos.", "La imagen se guardó en tus fotos.", "A imagem foi salva nas suas fotos.",
      "Изображение сохранено в фото."}},
    {"saveFaild",
     {"The picture could not be saved.", "No se pudo guardar la imagen.", "Não foi possível salvar a imagem.",
      "Не удалось сохранить изображение."}},
    // The desktop host's own overlays and notices.
    {"ok", {"OK", "Aceptar", "OK", "ОК"}},
    {"host_advertisement", {"Advertisement", "Publicidad", "Publicidade", "Реклама"}},
    {"host_video_standin",
     {"Stand-in for a video ad", "Sustituto de un anuncio en vídeo", "Substituto de um anúncio em vídeo",
      "Замена видеорекламы"}},
    {"host_video_standin_note",
     {"No real video plays on the desktop", "En el escritorio no se reproduce ningún vídeo real",
      "No computador nenhum vídeo real é exibido", "На компьютере настоящее видео не показывается"}},
    {"host_sponsors",
     {"A word from our sponsors", "Un mensaje de nuestros patrocinadores", "Uma mensagem dos nossos patrocinadores",
      "Слово нашим спонсорам"}},
    // {seconds} is replaced by the whole seconds left.
    {"host_reward_in", {"Reward in {seconds} s", "Recompensa en {seconds} s", "Recompensa em {seconds} s",
                        "Награда через {seconds} с"}},
    {"host_reward_earned", {"Reward earned", "Recompensa obtenida", "Recompensa ganha", "Награда получена"}},
    {"host_leaderboards", {"Leaderboards", "Clasificación", "Classificação", "Рекорды"}},
    {"host_no_scores", {"No scores yet", "Aún no hay puntuaciones", "Ainda não há pontuações", "Пока нет результатов"}},
    {"host_mode_classic", {"Classic", "Clásico", "Clássico", "Классика"}},
    {"host_mode_survival", {"Survival", "Supervivencia", "Sobrevivência", "Выживание"}},
    {"host_mode_bomb", {"Bomb", "Bomba", "Bomba", "Бомба"}},
    // A four- or five-star rating when there is no store page to open.
    {"host_rating_thanks",
     {"Thank you for your rating!", "¡Gracias por tu valoración!", "Obrigado pela sua avaliação!",
      "Спасибо за оценку!"}},
    {"host_no_sharing",
     {"Sharing is not available on the desktop", "No se puede compartir en el escritorio",
      "Não é possível compartilhar no computador", "На компьютере нельзя поделиться"}},
    // Told once after a damaged save file was repaired; {count} is the number of stored values kept.
    {"host_store_repaired",
     {"Saved data repaired", "Datos guardados reparados", "Dados salvos reparados", "Сохранения восстановлены"}},
    {"host_store_kept_all",
     {"All {count} saved values were kept.", "Se salvaron los {count} valores.", "Os {count} valores foram salvos.",
      "Сохранены все записи: {count}."}},
    {"host_store_kept_some",
     {"{count} saved values kept, some lost.", "Se salvaron {count} valores, no todos.",
      "{count} valores salvos, alguns perdidos.", "Сохранено записей: {count}; часть утрачена."}},
    // The settings store's notices when progress cannot be kept (the engine's English is the fallback).
    {"host_store_title",
     {"Progress cannot be saved", "No se puede guardar el progreso", "Não é possível salvar o progresso",
      "Прогресс не сохраняется"}},
    {"host_store_disk_full", {"The disk is full.", "El disco está lleno.", "O disco está cheio.", "Диск заполнен."}},
    {"host_store_cannot_write",
     {"The saved data cannot be written.", "No se pueden escribir los datos.", "Não é possível gravar os dados.",
      "Не удаётся записать сохранения."}},
    {"host_store_in_use",
     {"The saved data is in use.", "Los datos guardados están en uso.", "Os dados salvos estão em uso.",
      "Сохранения заняты."}},
    {"host_store_cannot_open",
     {"The saved data cannot be opened.", "No se pueden abrir los datos.", "Não é possível abrir os dados.",
      "Не удаётся открыть сохранения."}},
    {"host_store_folder_unwritable",
     {"The data folder cannot be written.", "La carpeta de datos no admite escritura.",
      "Não é possível gravar na pasta de dados.", "Нельзя писать в папку данных."}},
    {"host_store_disk_error",
     {"The disk reported an error.", "El disco informó de un error.", "O disco informou um erro.",
      "Диск сообщил об ошибке."}},
    {"host_store_no_memory", {"Out of memory.", "Memoria insuficiente.", "Memória insuficiente.", "Недостаточно памяти."}},
    {"host_store_damaged",
     {"The saved data is damaged.", "Los datos guardados están dañados.", "Os dados salvos estão danificados.",
      "Сохранения повреждены."}},
    {"linkRefused",
     {"This link cannot be opened.", "No se puede abrir este enlace.", "Não é possível abrir este link.",
      "Эту ссылку нельзя открыть."}},
};

// The toolkit's own table is read before any language is chosen, so it holds the English texts it asks for.
const char* const kToolkitKeys[] = {"saveTip", "saveFaild", "linkRefused"};

}  // namespace

// Turns the table on its side: the rows hold one key in four languages, the result holds one
// language with all its keys. The second pass, for example, yields the folder "spanish", whose
// first entry is "rate_title" with "¿Te gusta Blockgrid?". The tables come out in the order of
// `kLanguageFolders`, and writeStrings() makes one file from each.
std::vector<LanguageTable> languageTables() {
  std::vector<LanguageTable> tables;
  // One index serves both the folder list and the texts of a row. Both arrays are sized by
  // `kLanguageCount`, so the loop bound fits them together and neither can be read past its end.
  for (int lang = 0; lang < kLanguageCount; ++lang) {
    // The empty braces start the table without texts; the loop below fills it. A new table is made
    // on each pass, so nothing from the previous language is carried over.
    LanguageTable table{kLanguageFolders[lang], {}};
    // Goes through all rows for every language without a condition, which is what gives the four
    // tables the same keys in the same order. A text that should be missing in one language has no
    // way to be expressed here.
    for (const Row& row : kRows) table.texts.emplace_back(row.key, row.text[lang]);
    // The table is not used again in this pass, so its texts can be moved into the result instead
    // of copied.
    tables.push_back(std::move(table));
  }
  return tables;
}

// Builds the XML as plain text, because this format differs from a property list: a root element
// with one item per key, holding key and text as attributes. Only text[0], the English one, is
// used. The keys come from `kToolkitKeys` and the texts from `kRows`, so a text is still edited in
// one place and reaches both this file and the language tables.
std::string toolkitStringTable() {
  // The header declares UTF-8, so the texts must reach this string in that encoding.
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<string>\n";
  // The keys form the outer loop, so the items follow the order of `kToolkitKeys` whatever the
  // order of the rows. The search does not stop at the first match: a key that stood in two rows
  // would give two items, and a key without a row gives none, with no error. The comparison goes
  // through std::string because == on two char pointers compares addresses, not spelling. Key and
  // text are both escaped because they stand inside quoted attributes, where a bare ampersand or
  // double quote would break the XML. Scanning all rows for each of three keys is cheap enough to
  // need no index.
  for (const char* key : kToolkitKeys)
    for (const Row& row : kRows)
      if (std::string(row.key) == key)
        xml += "  <item key=\"" + xmlEscape(row.key) + "\" value=\"" + xmlEscape(row.text[0]) + "\"/>\n";
  // Added after the loops and without a condition, so the document stays well formed even if no
  // key finds a row.
  xml += "</string>\n";
  return xml;
}

// Writes five files: strings.plist in each of the four language folders, then config/strMap.xml.
// The result is true only if all five writes succeeded. A failure does not stop the rest, so one
// run attempts every file, and those already written stay in place.
bool writeStrings(Output& out) {
  // Starts as true and can only turn false: each later result is combined with it by `&&`, so a
  // success cannot hide an earlier failure.
  bool ok = true;
  // The vector returned by languageTables() is a temporary that the range-for keeps alive until
  // the loop ends, so the reference to its elements stays valid throughout the body.
  for (const LanguageTable& table : languageTables()) {
    // Declared inside the loop so that each language starts with an empty dictionary; a shared one
    // would carry the previous language's entries into the next file, and after the move below its
    // contents could not be relied on.
    PlistDict dict;
    // A PlistDict is a vector of pairs, so entries keep the order of `kRows` and the file changes
    // only where a row changes. Appending does not look for an existing key. Key and text are
    // copied here, because the table is reached through a const reference.
    for (const auto& [key, text] : table.texts) dict.emplace_back(key, text);
    // The folder becomes the first part of the path, as in "spanish/strings.plist". The write
    // stands left of `&& ok` on purpose: && skips its right side when the left is false, so with
    // the operands swapped one failed language would keep the following ones from being written.
    // The dictionary is moved into the value, as it is not needed after this statement.
    ok = out.writeText(table.folder + "/strings.plist", writePlist(PlistValue(std::move(dict)))) && ok;
  }
  // The same operand order as in the loop: the toolkit's table is written even when a language
  // file failed, and `ok` then still makes the whole result false.
  return out.writeText("config/strMap.xml", toolkitStringTable()) && ok;
}

}  // namespace assetgen
