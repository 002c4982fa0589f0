-- The messages of the cashier's journal window.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2207, '操作失败，错误代码：%d', 'LANG_MSG_MESSAGE2207');
