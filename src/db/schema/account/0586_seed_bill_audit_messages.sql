-- The refusals of a posting that the business-flow control holds back.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 8196, '该类型单据使用了业务流程控制，单据尚未完成审核，不能过账！', 'LANG_MSG_MESSAGE8196'),
    (1, 8197, '该单据已经被审核标错，不能过账！', 'LANG_MSG_MESSAGE8197');
