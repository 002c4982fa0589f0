-- The messages of the consignment windows' detail command: a row that is a
-- class, and no row chosen.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2101, '当前行是一个类，请选择一条具体的记录再查看明细账。', 'LANG_MSG_MESSAGE2101'),
    (1, 2111, '请先选择一条记录。', 'LANG_MSG_MESSAGE2111');
